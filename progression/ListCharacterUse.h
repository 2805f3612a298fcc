#pragma once
// The characters page's catalogue (content/progression/catalogue.json): the heroes in display
// order with their sale badge and voice, and the ten boards with code, name, deck, price,
// description card, sale badge and where the deck sits on each body rig.
//
//   { "heroes": [ { "idHero": "001", "name": "Max", "iconSale": "", "audio": "hero_001" } ],
//     "boards": [ { "idSkis": "001", "name": "Tourister 2000", "mesh": "board_001",
//                   "costSkis": 0, "noteSkis": 0, "iconSale": "" } ],
//     "seats": [ { "codeBody": "N01", "nameBoneAdd": "Root", "localPoint": [0, 0.1, 0],
//                  "localAngle": [0, 0, 0], "localScale": [1, 1, 1] } ],
//     "boardParts": { "components": [ ... ], "children": [ ... ] } }
//
// Each board becomes the template "Skis<idSkis>", with the optional boardParts' components
// and children (what every board carries besides its deck: its coin pull, its sparks). A missing or malformed field stops loading
// with one line naming the file and the field.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/ObjectTemplate.h"

struct CatalogueHero {
    std::string idHero;
    std::string name;      // the same in every language
    std::string iconSale;  // badge sprite; empty for none
    std::string audio;     // the hero's voice when shown; empty for none
};

struct CharacterCatalogue {
    std::vector<CatalogueHero> heroes;
    engine::TemplateLibrary boards;
    std::vector<const engine::ObjectTemplate*> boardOrder;  // catalogue order
    std::vector<std::string> boardNames;                    // the same in every language
};

// Builds the catalogue from a file's JSON; nothing, with `error` naming file and field, when
// an entry is malformed. `heroCodes` are the codes of the game's heroes, which every hero
// entry must name.
std::unique_ptr<CharacterCatalogue> ParseCharacterCatalogue(const nlohmann::json& root, std::string_view file,
                                                            const std::vector<std::string>& heroCodes, std::string& error);

namespace list_character_use {

// Loads the catalogue file and hands it to the game state: the boards in catalogue order
// become listSkisUse; the heroes keep the characters' order. The catalogue lives
// for the process. False, with `error` set, when the file is broken.
bool Publish(const std::filesystem::path& file, std::string& error);
// The published catalogue's entry of a hero; nullptr before publishing or for other codes.
const CatalogueHero* HeroEntry(std::string_view idHero);
// The name of the board at a catalogue index; "" before publishing or past the end.
std::string BoardName(std::size_t index);

} // namespace list_character_use
