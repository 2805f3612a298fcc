/*
 * Expands a compact segment description into the JSON tree of a complete object template.
 * BuildSegmentTemplate reads code and length first, then hangs the ground, walls and scenery,
 * sized from that length, under the root, followed by the pieces and coins copied from the
 * library. The helpers share one error string that keeps the first problem. They may return
 * partial JSON after a failure, so the result counts only once the last Finish has passed.
 * Positions along z are relative to the segment's middle, from -length/2 to length/2.
 */
#include "track/SegmentBuilder.h"

#include <fmt/format.h>

#include <array>
#include <set>

#include "core/LayerNames.h"
#include "engine/base/Log.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Params.h"

namespace {

using nlohmann::json;

// A description object is read through engine::Params, which names the first bad field with
// its path and, once the builder is done with the object, any field it never read. The first
// problem of the whole segment is the one reported.
bool IsObject(const json& node, const std::string& path, std::string& error) {
    // An earlier error is kept, but the return value still tells whether this node is an object.
    if (!node.is_object() && error.empty()) error = path + " is not an object";
    return node.is_object();
}

// Call it after the last read of an object, since fields not read by then count as unknown. It
// also returns false when the shared error was set earlier, even if this object is fine.
bool Finish(engine::Params& p, std::string& error) {
    p.FailOnUnread();
    if (!p.ok() && error.empty()) error = p.error();
    return error.empty();
}

// A list field: empty when absent.
const json& List(engine::Params& p, std::string_view key) {
    // Static, because the function returns a reference that must outlive the call.
    static const json empty = json::array();
    if (!p.Has(key)) return empty;
    const json& list = p.At(key);
    // The failure is recorded in p and the caller gets the empty list, so its loop simply runs
    // zero times.
    if (!list.is_array()) return p.Fail(key, "is not a list"), empty;
    return list;
}

json ColourJson(const glm::vec4& c) { return json::array({c.r, c.g, c.b, c.a}); }

// A solid box: a unit BoxCollider scaled to size, so the contact rules can read an obstacle's
// height from its scale.
json Solid(const std::string& name, std::string_view layer, std::array<float, 3> position,
           std::array<float, 3> scale) {
    return {{"name", name}, {"layer", layer}, {"position", position}, {"scale", scale},
            {"components", json::array({{{"type", "BoxCollider"}}})}};
}

// Carries no collider, so the parts made here are drawn but take no part in contacts.
json Visual(const std::string& name, const std::string& mesh, std::array<float, 3> position,
            std::array<float, 3> scale, const glm::vec4& colour) {
    return {{"name", name}, {"position", position}, {"scale", scale},
            {"components", json::array({{{"type", "MeshRenderer"}, {"mesh", mesh}, {"color", ColourJson(colour)}}})}};
}

// The children array exists from the start, so callers can append without a check and an empty
// group still appears in the template.
json Group(const std::string& name) { return {{"name", name}, {"children", json::array()}}; }

bool ValidLane(int lane) { return lane >= -1 && lane <= 1; }

// The road is a deep solid, so that a hero driven down hard (a roll from high in the air) at
// top speed cannot pass through it within one physics step.
constexpr float kGroundDepth = 4.0f;

// The track models are authored 30 units long, starting at z = 0.
constexpr float kModelLength = 30.0f;

// Without a "ground" field this gives three lane solids and one surface model; with one it gives a
// grid of tiles, each with its own collider and mesh. On a bad description it returns the bare
// group and leaves the reason in error.
json Ground(engine::Params& f, float length, const SceneLook& look, const std::string& path, std::string& error) {
    json ground = Group("Ground");
    json& parts = ground["children"];
    if (!f.Has("ground")) {
        // Each box is centred half its depth below zero, at y = -2 for a depth of 4, so its top
        // lies exactly at y = 0.
        for (int lane = -1; lane <= 1; ++lane)
            parts.push_back(Solid(fmt::format("Lane{}", lane), layer_names::kTerrain, {lane * kLaneWidth, -kGroundDepth * 0.5f, 0},
                                  {kLaneWidth, kGroundDepth, length}));
        // The model starts at its own z = 0, so it is placed at the segment's rear edge and
        // stretched: a length of 60 puts it at z = -30 with a z scale of 2.
        parts.push_back(Visual("Surface", "ground_segment", {0, 0, -length * 0.5f}, {1, 1, length / kModelLength},
                               look.ground));
        return ground;
    }
    const json& description = f.At("ground");
    if (!IsObject(description, path + ".ground", error)) return ground;
    engine::Params g(description, path + ".ground");
    float tile = 0;
    g.Read("tiles", tile);
    const int count = static_cast<int>(length / tile + 0.5f);
    // The rounded count must reproduce the length within 0.001. Length 60 with tiles of 20 gives 3
    // and passes; tiles of 7 give 9, which would cover 63, and fail.
    if (g.ok() && (!(tile > 0) || std::abs(static_cast<float>(count) * tile - length) > 1e-3f))
        g.Fail("tiles", "does not divide the length into whole tiles");
    // A set, so a tile listed twice is still one trap.
    std::set<std::pair<int, int>> traps;
    const json& trapList = List(g, "traps");
    for (std::size_t i = 0; i < trapList.size() && g.ok(); ++i) {
        // The checks run left to right: shape and integer type come first, so the conversions to
        // int only see two whole numbers.
        const json& t = trapList[i];
        if (!t.is_array() || t.size() != 2 || !t[0].is_number_integer() || !t[1].is_number_integer() ||
            !ValidLane(t[0].get<int>()) || t[1].get<int>() < 0 || t[1].get<int>() >= count)
            g.Fail(fmt::format("traps[{}]", i), "is not [lane -1..1, tile index]");
        else traps.insert({t[0].get<int>(), t[1].get<int>()});
    }
    // Checked before any tile is made, because the loops below rely on a valid count and tile
    // length.
    if (!Finish(g, error)) return ground;
    for (int lane = -1; lane <= 1; ++lane) {
        for (int i = 0; i < count; ++i) {
            // The centre of tile i: with length 60 and tiles of 20 the centres are -20, 0 and 20.
            const float z = -length * 0.5f + (static_cast<float>(i) + 0.5f) * tile;
            json piece = Solid(fmt::format("Lane{}-{}", lane, i), layer_names::kTerrain, {lane * kLaneWidth, -0.5f, z},
                               {kLaneWidth, 1, tile});
            const bool trap = traps.count({lane, i}) != 0;
            // Plain tiles alternate like a chessboard by lane + i, and traps take the ground tint
            // whatever their place. For lane -1 the remainder can be -1, which still counts as
            // odd.
            piece["components"].push_back({{"type", "MeshRenderer"},
                                           {"mesh", "track_tile"},
                                           {"color", ColourJson(trap || (lane + i) % 2 ? look.ground : look.laneMiddle)}});
            if (trap) {
                // The scene's trap fields are copied first and the two fixed fields written after
                // them, so a scene cannot replace the type or parentTran.
                json down = look.trap;
                down["type"] = "BonusRoadDown";
                down["parentTran"] = ".";
                piece["components"].push_back(std::move(down));
            }
            parts.push_back(std::move(piece));
        }
    }
    return ground;
}

json Wall(bool left, float length, const SceneLook& look) {
    // The wall is 1 wide, so shifting its centre by 0.5 to x = ±8 puts the inner face on the track
    // edge at ±7.5.
    const float x = (left ? -1.0f : 1.0f) * (kTrackHalfWidth + 0.5f);
    json wall = Group(left ? "WallLeft" : "WallRight");
    json body = Solid("Body", layer_names::kBarrier, {x, 1.25f, 0}, {1, 2.5f, length});
    // Added beside the BoxCollider that Solid already put in the list. Just one of the two side
    // flags is written, chosen by left.
    body["components"].push_back({{"type", "BarrierInformation"},
                                  {"supportSkis", true},
                                  {"neverDestroy", true},
                                  {left ? "isWallLeft" : "isWallRight", true}});
    wall["children"].push_back(std::move(body));
    wall["children"].push_back(
        Visual("Mesh", look.wallModel, {x, 0, -length * 0.5f}, {1, 1, length / kModelLength}, look.wall));
    return wall;
}

// The scene's scenery along both sides; a row's pattern follows from the segment's length.
json TwoSide(float length, const SceneLook& look) {
    json decor = Group("TwoSide");
    for (std::size_t row = 0; row < look.props.size(); ++row) {
        const SceneProp& prop = look.props[row];
        // Also keeps the modulo below from dividing by zero.
        if (prop.models.empty()) continue;
        // Rounds down but places at least one. Length 60 with every = 14 gives 4, and the step
        // then becomes 15, so the props spread evenly instead of leaving a gap at the end.
        const int count = prop.stretch ? 1 : std::max(1, static_cast<int>(length / prop.every));
        const float step = length / static_cast<float>(count);
        for (int side = -1; side <= 1; side += 2) {
            if ((side < 0 && !prop.left) || (side > 0 && !prop.right)) continue;
            for (int i = 0; i < count; ++i) {
                // Left takes the even and right the odd numbers of one running sequence, so facing
                // props differ when there are two or more models. With three models, i = 0 gives 0
                // and 1, and i = 1 gives 2 and 0.
                const std::string& model = prop.models[static_cast<std::size_t>(i * 2 + (side + 1) / 2) % prop.models.size()];
                const std::string name = fmt::format("Prop{}{}{}", row, side < 0 ? "L" : "R", i);
                const std::array<float, 3> at = {side * prop.x, prop.y,
                                                 prop.stretch ? -length * 0.5f
                                                              : -length * 0.5f + static_cast<float>(i) * step + prop.offset};
                json visual = Visual(name, model, at, {1, 1, prop.stretch ? length / kModelLength : 1}, look.decor);
                if (side < 0) visual["rotation"] = {0, 180, 0};  // the left side faces the road too
                // Turned by 180 degrees, the stretched model runs towards -z, so it has to start
                // at the front edge to cover the same span as the right side.
                if (side < 0 && prop.stretch) visual["position"][2] = length * 0.5f;
                decor["children"].push_back(std::move(visual));
            }
        }
    }
    return decor;
}

// One piece placed in a lane: a copy of the library's template, moved and renamed, with the
// requested component fields overridden.
json Piece(engine::Params& f, const PieceLibrary& pieces, int index) {
    std::string name;
    int lane = 0;
    float z = 0, y = 0;
    f.Read("piece", name);
    f.ReadOptional("lane", lane);
    f.Read("z", z);
    f.ReadOptional("y", y);
    if (!f.ok()) return {};
    if (!ValidLane(lane)) return f.Fail("lane", "is not -1, 0 or 1"), json();
    const auto it = pieces.find(name);
    if (it == pieces.end()) return f.Fail("piece", fmt::format("names no piece '{}'", name)), json();
    // A copy, so the overrides below never reach the shared library.
    json piece = it->second;
    // The template's own position is kept as an offset. A piece authored at {0, 0.5, 0} and placed
    // in lane -1 at z = 12 ends at {-5, 0.5, 12}.
    const json offset = piece.value("position", json::array({0, 0, 0}));
    std::string label = fmt::format("{}-{}", name, index);
    f.ReadOptional("name", label);
    piece["name"] = label;
    piece["position"] = {offset[0].get<float>() + lane * kLaneWidth, offset[1].get<float>() + y,
                         offset[2].get<float>() + z};
    if (f.Has("set")) {
        const json& set = f.At("set");
        if (!set.is_object()) return f.Fail("set", "is not an object"), json();
        for (const auto& [type, values] : set.items()) {
            // The search runs through the whole list, so if two components share the type, the
            // last one receives the values.
            json* entry = nullptr;
            for (json& c : piece["components"])
                if (c.value("type", "") == type) entry = &c;
            if (!entry || !values.is_object())
                return f.Fail("set." + type, "names no component of the piece, or is not an object"), json();
            // Replaces fields that exist and adds those that do not; the field names are not
            // checked here.
            for (const auto& [key, value] : values.items()) (*entry)[key] = value;
        }
    }
    return piece;
}

json CoinGroup(engine::Params& f, const PieceLibrary& pieces, int index) {
    int lane = 0;
    float z = 0, y = 0;
    f.ReadOptional("lane", lane);
    f.Read("z", z);
    f.ReadOptional("y", y);
    std::string name = fmt::format("Group{}", index);
    f.ReadOptional("name", name);
    json group = Group(name);
    const auto coin = pieces.find("Coin");
    if (coin == pieces.end()) return f.Fail("", "needs the piece 'Coin'"), group;
    if (!ValidLane(lane)) return f.Fail("lane", "is not -1, 0 or 1"), group;
    // "arc" takes precedence. If "line" is given as well it stays unread, and the caller's Finish
    // reports it.
    const bool arc = f.Has("arc");
    int count = 0;
    f.Read(arc ? "arc" : "line", count);
    if (!f.ok()) return group;
    if (count < 1) return f.Fail(arc ? "arc" : "line", "is not a count above 0"), group;
    float step = 3, length = 0, height = 0;
    // Read for arcs too, so it is no unknown field there, but only lines use it: an arc's spacing
    // follows from its length.
    f.ReadOptional("step", step);
    if (arc) {
        f.Read("length", length);
        f.Read("height", height);
    } else {
        // The distance from first to last coin: 5 coins at step 3 span 12. The height stays 0,
        // which makes the curve below a flat line.
        length = step * static_cast<float>(count - 1);
    }
    const json offset = coin->second.value("position", json::array({0, 0, 0}));
    for (int i = 0; i < count; ++i) {
        // Runs from 0 at the first coin to 1 at the last; a single coin takes 0, which avoids
        // dividing by zero.
        const float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0f;
        json c = coin->second;
        c["name"] = fmt::format("Coin{}", i);
        // 4t(1 - t) is a parabola that is 0 at both ends and 1 in the middle. An arc of 5 with
        // length 12 and height 2 rises by 0, 1.5, 2, 1.5, 0 at z steps of 3.
        c["position"] = {offset[0].get<float>() + lane * kLaneWidth,
                         offset[1].get<float>() + y + height * 4 * t * (1 - t),
                         offset[2].get<float>() + z + length * t};
        group["children"].push_back(std::move(c));
    }
    return group;
}

} // namespace

std::optional<json> BuildSegmentTemplate(const json& description, const PieceLibrary& pieces, const SceneLook& look,
                                         const std::string& where, std::string& error) {
    // Cleared because the helpers keep an error that is already there, so an old message would
    // make this build fail.
    error.clear();
    if (!IsObject(description, where, error)) return std::nullopt;
    engine::Params f(description, where);
    std::string code;
    float length = 0;
    f.Read("code", code);
    f.Read("length", length);
    if (f.ok() && !(length > 0)) f.Fail("length", "is not above 0");
    // Stops here because every part built below takes its size from the length.
    if (!f.ok()) return error = f.error(), std::nullopt;
    // Fields handed on as they stand to the segment's TerrainInformation, which checks them.
    const auto passOn = [&f](std::string_view key, json fallback) { return f.Has(key) ? f.At(key) : fallback; };

    // The object names given here must equal the names of the groups built below; rename them in
    // both places.
    json info = {{"type", "TerrainInformation"},
                 {"codeTerrain", code},
                 {"lengthTerrain", length},
                 {"listTerrainRan", passOn("listTerrainRan", json::array())},
                 {"percentRan", passOn("percentRan", json(0))},
                 {"supportMenu", passOn("supportMenu", json(true))},
                 {"gradeTerrain", passOn("grade", json(""))},
                 {"objectTwoSide", "TwoSide"},
                 {"containDisplays", "Displays"},
                 {"containInsteads", "Insteads"},
                 {"coinDisplays", "Coins"},
                 {"coinInsteads", "CoinsInstead"}};
    // One kinematic body: every collider below it is a part of it, so the segment slides as one.
    const json body = {{"type", "Rigidbody"}, {"isKinematic", true}, {"useGravity", false}};
    json segment = {{"name", code}, {"components", json::array({body, info})}, {"children", json::array()}};
    json& children = segment["children"];
    // A failure in the ground is not tested here: the filled error keeps the piece and coin loops
    // from running and makes the last Finish fail.
    children.push_back(Ground(f, length, look, where, error));
    children.push_back(Wall(true, length, look));
    children.push_back(Wall(false, length, look));
    children.push_back(TwoSide(length, look));

    json displays = Group("Displays"), insteads = Group("Insteads");
    const json& pieceList = List(f, "pieces");
    for (std::size_t i = 0; i < pieceList.size() && f.ok() && error.empty(); ++i) {
        const std::string path = fmt::format("{}.pieces[{}]", where, i);
        if (!IsObject(pieceList[i], path, error)) break;
        engine::Params p(pieceList[i], path);
        bool instead = false;
        p.ReadOptional("instead", instead);
        json piece = Piece(p, pieces, static_cast<int>(i));
        // Runs before the piece is stored, so null JSON from a failed Piece never enters a group.
        if (!Finish(p, error)) break;
        (instead ? insteads : displays)["children"].push_back(std::move(piece));
    }
    json coins = Group("Coins"), coinsInstead = Group("CoinsInstead");
    // Both lists have the same format, so one loop fills each group through its pointer.
    for (const auto& [key, target] : {std::pair<const char*, json*>{"coins", &coins}, {"coinsInstead", &coinsInstead}}) {
        const json& list = List(f, key);
        for (std::size_t i = 0; i < list.size() && f.ok() && error.empty(); ++i) {
            const std::string path = fmt::format("{}.{}[{}]", where, key, i);
            if (!IsObject(list[i], path, error)) break;
            engine::Params c(list[i], path);
            json group = CoinGroup(c, pieces, static_cast<int>(i));
            if (!Finish(c, error)) break;
            (*target)["children"].push_back(std::move(group));
        }
    }
    // Must follow the last read of f: run before the piece and coin lists, it would report those
    // fields as unknown.
    if (!Finish(f, error)) return std::nullopt;
    children.push_back(std::move(displays));
    children.push_back(std::move(insteads));
    children.push_back(std::move(coins));
    children.push_back(std::move(coinsInstead));
    // Runs once the tree is complete, so it reaches the nested pieces and coins too.
    DropComponentsNotYetRegistered(segment);
    return segment;
}

void DropComponentsNotYetRegistered(json& node) {
    static const std::set<std::string, std::less<>> kRegisteredElsewhere = {"MeshRenderer", "ItemInformation"};
    // Lives as long as the process, so a type is logged once over all segments rather than once
    // per template.
    static std::set<std::string, std::less<>> reported;
    if (node.contains("components") && node["components"].is_array()) {
        json& list = node["components"];
        // Goes backwards, so erasing an entry does not shift those still to be visited.
        for (std::size_t i = list.size(); i-- > 0;) {
            const std::string type = list[i].is_object() ? list[i].value("type", "") : "";
            // Only the listed types can be dropped. Any other entry stays, registered or not, and
            // so does one without a type.
            if (!kRegisteredElsewhere.count(type) || engine::ComponentRegistry::Global().Has(type)) continue;
            if (reported.insert(type).second)
                engine::log::Info("track content: '{}' is not registered yet; its entries wait in the content", type);
            list.erase(i);
        }
    }
    if (node.contains("children") && node["children"].is_array())
        for (json& child : node["children"]) DropComponentsNotYetRegistered(child);
}
