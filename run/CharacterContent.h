#pragma once
// The characters as content (content/characters/characters.json): one shared hero template,
// the seven heroes of the catalogue with what each changes in it (code, body rig, price,
// description, clip lengths, tuning), the chaser and the parked car of a run's intro.
//
//   { "heroLayer": 15,                       physics layer number of "MCG-Hero"
//     "clips": { "Run": 1.0, ... },          every clip name of the heroes, length in seconds
//     "hero": { object template },           the shared hero; its HeroController names clips
//     "heroes": [ { "idHero", "figure", "name", "codeBody", "costHero", "noteHero",
//                   "clips": { name: length }, "tuning": { HeroController values } } ],
//     "chaser": { object template }, "carPolice": { object template },
//     "items": { "ItemMagnet": { object template }, ... },   models worn for power-ups
//     "boards": [ { object template with "name" and a SkisController } ] }
//
// Each hero becomes the template "Hero<idHero>". A clip field that names a clip without a
// length, a bad length or a malformed entry stops loading with one line naming the field.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ObjectTemplate.h"

struct CharacterContent {
    engine::TemplateLibrary library;
    std::vector<const engine::ObjectTemplate*> heroes;  // catalogue order
    const engine::ObjectTemplate* chaser = nullptr;
    const engine::ObjectTemplate* carPolice = nullptr;
    std::vector<const engine::ObjectTemplate*> boards;  // catalogue order
};

// Loads the file (normally content::Folder() / "characters/characters.json"), naming the hero
// layer and registering the run's components first; nullptr with `error` set on failure.
std::unique_ptr<CharacterContent> LoadCharacterContent(const std::filesystem::path& file, std::string& error);
