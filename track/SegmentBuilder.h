#pragma once
// Segment templates are authored compactly: a code, a length, the scene's ground and walls,
// and pieces (barriers, ramps, pickups) placed by lane and depth from a shared piece library,
// with coin lines and arcs. This turns one such description into the full object template
// the pool copies:
//
//   C01 (kinematic Rigidbody, TerrainInformation)
//     Ground/Lane-1, Lane0, Lane1   one solid box per lane and the surface model (or a row of
//                                   tiles per lane, some of them traps)
//     WallLeft, WallRight           side walls the hoverboard can ride along
//     TwoSide                       decoration, hidden at the lowest effect level
//     Displays/...                  shown pieces      Insteads/...      alternative pieces
//     Coins/<group>/Coin<i>         shown coins       CoinsInstead/...  alternative coins
//
// Description fields: "code", "length", "grade", "supportMenu", "listTerrainRan", "percentRan",
// "ground" ({"tiles": length, "traps": [[lane, tile], ...]}; three full lanes when absent),
// "pieces" ([{"piece", "lane", "z", "y", "name", "instead", "set": {type: {field: value}}}]),
// "coins" and "coinsInstead" ([{"line": count, "step"} or {"arc": count, "length", "height"},
// each with "lane", "z" (the first coin), "y" and "name"]).
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

// Piece templates by name (object-template JSON).
using PieceLibrary = std::map<std::string, nlohmann::json, std::less<>>;

// A row of scenery along both sides of every segment of a scene: its models in turn, every
// `every` units at `x` from the middle (mirrored on the left), or one model stretched over
// the whole segment (authored 30 units long from z = 0, like the road).
struct SceneProp {
    std::vector<std::string> models;
    float x = 17, y = 0;
    float every = 14;
    float offset = 0;        // along z, from the start of each step
    bool stretch = false;
    bool left = true, right = true;
};

// What a scene gives the parts every segment has: tints (multiplied into the models'
// colours; laneMiddle alternates with ground on tiled roads), the model of its side walls,
// and the scenery beside the road.
struct SceneLook {
    glm::vec4 ground{1, 1, 1, 1};
    glm::vec4 laneMiddle{0.9f, 0.9f, 0.9f, 1};
    glm::vec4 wall{1, 1, 1, 1};
    glm::vec4 decor{1, 1, 1, 1};
    std::string wallModel = "side_wall";
    std::vector<SceneProp> props = {{{"building_block", "building_tower", "building_house"}}};
    // Fields given to every trap tile's BonusRoadDown in this scene (its sag and drop).
    nlohmann::json trap = nlohmann::json::object();
};

// Lane geometry shared by the builder and the content checks.
inline constexpr float kLaneWidth = 5.0f;       // lane centres at x = -5, 0, 5
inline constexpr float kTrackHalfWidth = 7.5f;  // the ground spans x = ±7.5, walls stand outside

// The segment template, or nothing with `error` set to one line naming `where` and the field.
std::optional<nlohmann::json> BuildSegmentTemplate(const nlohmann::json& description, const PieceLibrary& pieces,
                                                   const SceneLook& look, const std::string& where,
                                                   std::string& error);

// Removes the component entries of types that other parts of the game register (meshes,
// pickups) while those types are not registered yet, logging each type once; the
// descriptions stay in the content and take effect once the type exists.
void DropComponentsNotYetRegistered(nlohmann::json& node);
