#pragma once
// The catalogue's own entries in the characters file: what the characters page shows of a
// hero besides its template (name, voice), and the boards, each built into a template.
//
//   heroes[i]:  { ..., "name": "Max", "iconSale": "", "audio": "hero_001" }
//   "boards":     [ { "idSkis": "001", "name": "Tourister 2000", "mesh": "board_001",
//                     "costSkis": 0, "noteSkis": 0, "iconSale": "" } ],
//   "seats":      [ { "codeBody": "N01", "nameBoneAdd": "Root", "localPoint": [0, 0.07, 0],
//                     "localAngle": [0, 0, 0], "localScale": [1, 1, 1] } ],
//   "boardParts": { "components": [ ... ], "children": [ ... ] }
//
// Each board becomes the template "Skis<idSkis>": its SkisController, its deck, where it
// sits on each body rig, and the boardParts' components and children (what every board
// carries besides its deck: its coin pull, its sparks). A malformed field gives one error
// naming the file and the field.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct HeroExtras {
    std::string name;   // the same in every language
    std::string voice;  // sound played when the hero is shown; empty for none
};

struct CatalogueBoard {
    nlohmann::json node;  // the board's object template
    std::string name;     // the same in every language
};

// A hero entry's name, badge and voice; nothing, with `error` naming the field, when wrong.
std::optional<HeroExtras> ReadHeroExtras(const nlohmann::json& entry, const std::string& where, std::string& error);

// The boards of the characters file in catalogue order; nothing, with `error` set, when an
// entry is malformed or a code is given twice.
std::optional<std::vector<CatalogueBoard>> ReadCatalogueBoards(const nlohmann::json& doc, const std::string& where,
                                                               std::string& error);
