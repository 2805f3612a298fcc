#pragma once
// The characters as content (content/characters/characters.json), the game's one catalogue
// of heroes and boards: one shared hero template, the seven heroes with what each changes
// in it (code, body rig, price, description, badge, clip lengths, tuning) and what the
// characters page shows of them (name, voice), the chaser and the parked car of a run's
// intro, the models worn for power-ups, and the ten boards (run/CatalogueEntries.h).
//
//   { "heroLayer": 15,                       physics layer number of "MCG-Hero"
//     "clips": { "Run": 1.0, ... },          every clip name of the heroes, length in seconds
//     "hero": { object template },           the shared hero; its HeroController names clips
//     "heroes": [ { "idHero", "figure", "name", "iconSale", "audio", "codeBody", "costHero",
//                   "noteHero", "clips": { name: length }, "tuning": { HeroController values } } ],
//     "chaser": { object template }, "carPolice": { object template },
//     "items": { "ItemMagnet": { object template }, ... },   models worn for power-ups
//     "boards": [ ... ], "seats": [ ... ], "boardParts": { ... } }    see run/CatalogueEntries.h
//
// Each hero becomes the template "Hero<idHero>". A clip field that names a clip without a
// length, a bad length or a malformed entry stops loading with one line naming the field.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/ObjectTemplate.h"
#include "run/CatalogueEntries.h"

struct CharacterContent {
    engine::TemplateLibrary library;
    std::vector<const engine::ObjectTemplate*> heroes;  // catalogue order
    std::vector<HeroExtras> heroExtras;                 // one per hero
    const engine::ObjectTemplate* chaser = nullptr;
    const engine::ObjectTemplate* carPolice = nullptr;
    std::vector<const engine::ObjectTemplate*> boards;  // catalogue order
    std::vector<std::string> boardNames;                // one per board, the same in every language
};

// Loads the file (normally content::Folder() / "characters/characters.json"), naming the hero
// layer and registering the run's components first; nullptr with `error` set on failure.
std::unique_ptr<CharacterContent> LoadCharacterContent(const std::filesystem::path& file, std::string& error);
// The same from the file's JSON; `where` names the file in errors.
std::unique_ptr<CharacterContent> ParseCharacterContent(const nlohmann::json& doc, const std::string& where, std::string& error);
