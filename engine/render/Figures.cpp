/*
 * Builds characters from a folder of JSON in two passes. LoadFolder first gathers the skeletons
 * and bodies of every file, then BuildFigure joins each figure to its body and skeleton, turns the
 * parts into vertices tagged with a bone index, and stretches the result. Waiting with the figures
 * lets one use a body from a file that sorts later. Errors travel up as text, empty meaning
 * success, and meshes and entries are published only after the last figure has been built. Until
 * then the gathered sources point into the parsed documents, which must stay in place.
 */
#include "engine/render/Figures.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/render/ContentFiles.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/ModelParts.h"
#include "engine/scene/Params.h"

namespace engine::render {
namespace {

using nlohmann::json;

// The first field of `node` that is not one of `known`, or empty.
std::string UnknownField(const json& node, std::initializer_list<std::string_view> known) {
    // Lets a misspelt optional field fail loudly: "scael" is reported instead of leaving the
    // figure at its default size.
    for (const auto& [key, _] : node.items())
        if (std::find(known.begin(), known.end(), key) == known.end()) return key;
    return {};
}

// The node is borrowed from the parsed file. Its skeleton and parts are examined only when a
// figure uses the body.
struct BodyPlan {
    const json* node = nullptr;
    std::string where;
};

// What a folder's files hold, before any figure is built.
struct Sources {
    std::map<std::string, std::vector<Bone>, std::less<>> skeletons;
    std::map<std::string, BodyPlan, std::less<>> bodies;
    std::vector<std::pair<const json*, std::string>> figures;  // node and where it is
};

// Reads the bones in one pass, which works because a parent must stand before its children: its
// index and its position in the figure are final by the time a child needs them.
std::string ReadSkeleton(const json& node, const std::string& where, Sources& sources) {
    Params p(node, where);
    std::string name;
    p.Read("name", name);
    if (!p.ok()) return p.error();
    const std::string at = where + ": skeleton " + name;
    if (const std::string key = UnknownField(node, {"name", "bones"}); !key.empty())
        return fmt::format("{}.{} is not a known field", at, key);
    if (!node.contains("bones") || !node["bones"].is_array() || node["bones"].empty())
        return at + ".bones is missing or empty";
    // The limit itself is allowed: kMaxBones bones pass, one more fails.
    if (node["bones"].size() > static_cast<std::size_t>(kMaxBones))
        return fmt::format("{}.bones has more than {} bones", at, kMaxBones);
    std::vector<Bone> bones;
    for (std::size_t i = 0; i < node["bones"].size(); ++i) {
        const std::string here = fmt::format("{}.bones[{}]", at, i);
        if (!node["bones"][i].is_object()) return here + " is not an object";
        if (const std::string key = UnknownField(node["bones"][i], {"name", "parent", "at"}); !key.empty())
            return fmt::format("{}.{} is not a known field", here, key);
        Params b(node["bones"][i], here);
        Bone bone;
        std::string parent;
        b.Read("name", bone.name);
        b.ReadOptional("parent", parent);
        b.ReadOptional("at", bone.rest);
        if (!b.ok()) return b.error();
        for (const Bone& other : bones)
            if (other.name == bone.name) return here + ".name repeats the bone " + bone.name;
        if (!parent.empty()) {
            // Only bones already read are searched, so a bone that names itself or a later one is
            // refused and the parent links cannot form a loop.
            const auto it = std::find_if(bones.begin(), bones.end(), [&](const Bone& o) { return o.name == parent; });
            if (it == bones.end()) return here + ".parent names no earlier bone";
            bone.parent = static_cast<int>(it - bones.begin());
        } else if (i > 0) {
            return here + ".parent is missing (only the first bone is the root)";
        }
        // Offsets add up from the root. With the root at 0, hips 0.95 above it and a spine 0.2
        // above the hips, the spine's place in the figure is 1.15. A plain sum is right only while
        // rest poses carry no rotation.
        bone.inFigure = bone.rest + (bone.parent >= 0 ? bones[static_cast<std::size_t>(bone.parent)].inFigure : glm::vec3(0));
        bones.push_back(std::move(bone));
    }
    // A later skeleton of the same name replaces the earlier one, without an error.
    sources.skeletons[name] = std::move(bones);
    return {};
}

// The bone on the other side of the body: "ArmL" for "ArmR"; the bone itself in the middle.
int MirrorBone(const std::vector<Bone>& bones, int bone) {
    // Only a capital L or R as the last letter counts as a side. A side bone whose partner does
    // not exist also returns itself.
    std::string name = bones[static_cast<std::size_t>(bone)].name;
    if (name.empty() || (name.back() != 'L' && name.back() != 'R')) return bone;
    name.back() = name.back() == 'L' ? 'R' : 'L';
    const auto it = std::find_if(bones.begin(), bones.end(), [&](const Bone& b) { return b.name == name; });
    return it == bones.end() ? bone : static_cast<int>(it - bones.begin());
}

// The part comes by value, so the shift into the figure's space stays here and AddParts can still
// mirror its own copy in bone space.
void AddBoundPart(MeshData& mesh, Part part, const std::vector<Bone>& bones, int bone) {
    part.position += bones[static_cast<std::size_t>(bone)].inFigure;
    const std::size_t first = mesh.vertices.size();
    AddPart(mesh, part);
    // Tags only the vertices AddPart has just appended; earlier ones already carry their bone.
    for (std::size_t v = first; v < mesh.vertices.size(); ++v) mesh.vertices[v].bone = static_cast<float>(bone);
}

// Parts bound to bones. A mirrored part goes to the mirror bone, so a left glove made once
// gives the right one too.
std::string AddParts(MeshData& mesh, const json& list, const std::string& where, const std::vector<Bone>& bones,
                     const Palette& palette) {
    if (!list.is_array()) return where + " is not a list";
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string here = fmt::format("{}[{}]", where, i);
        if (!list[i].is_object() || !list[i].contains("bone") || !list[i]["bone"].is_string())
            return here + ".bone is missing or not a text";
        const std::string boneName = list[i]["bone"];
        const auto it = std::find_if(bones.begin(), bones.end(), [&](const Bone& b) { return b.name == boneName; });
        if (it == bones.end()) return fmt::format("{}.bone '{}' is not a bone of the skeleton", here, boneName);
        const int bone = static_cast<int>(it - bones.begin());
        // Works on a copy, since "bone" and "mirrorX" are handled here and are taken out before
        // ParsePart sees the node.
        json node = list[i];
        node.erase("bone");
        const bool mirror = node.value("mirrorX", false);
        node.erase("mirrorX");
        std::vector<Part> parts;
        if (std::string error = ParsePart(node, here, parts, &palette); !error.empty()) return error;
        for (Part& part : parts) {
            AddBoundPart(mesh, part, bones, bone);
            if (!mirror) continue;
            // Reflects the part across x = 0 of its bone: the x position and the turns about y and
            // z change sign, the turn about x stays. Position (0.1, 0, 0) with rotation (10, 20,
            // 30) becomes (-0.1, 0, 0) with (10, -20, -30). On a middle bone such as a head, this
            // gives a pair on the same bone.
            part.position.x = -part.position.x;
            part.rotation.y = -part.rotation.y;
            part.rotation.z = -part.rotation.z;
            AddBoundPart(mesh, part, bones, MirrorBone(bones, bone));
        }
    }
    return {};
}

// Fills figure and mesh step by step, so after an error both may be half built and the caller has
// to drop them. The mesh takes the figure's name, by which LoadFolder finds it again.
std::string BuildFigure(const json& node, const std::string& where, const Sources& sources, Figure& figure,
                        MeshData& mesh) {
    Params p(node, where);
    std::string bodyName;
    glm::vec3 scale{1};
    p.Read("name", figure.name);
    p.Read("body", bodyName);
    p.ReadOptional("scale", scale);
    if (!p.ok()) return p.error();
    const std::string at = where + ": figure " + figure.name;
    if (const std::string key = UnknownField(node, {"name", "body", "scale", "palette", "parts"}); !key.empty())
        return fmt::format("{}.{} is not a known field", at, key);
    const auto body = sources.bodies.find(bodyName);
    if (body == sources.bodies.end()) return at + ".body names no body plan";
    const json& plan = *body->second.node;
    const auto skeleton = sources.skeletons.find(plan.value("skeleton", ""));
    // Reported at the body's place, not the figure's, because that is the text to correct.
    if (skeleton == sources.skeletons.end()) return body->second.where + ".skeleton names no skeleton";
    // Written as a negated test so that NaN fails as well. A zero would also break the division of
    // the normals below.
    if (!(scale.x > 0 && scale.y > 0 && scale.z > 0)) return at + ".scale is not positive";

    // The palette has to be complete before the parts are parsed, because their colours may refer
    // to it by name.
    Palette palette;
    if (node.contains("palette")) {
        if (!node["palette"].is_object()) return at + ".palette is not an object";
        for (const auto& [key, value] : node["palette"].items()) {
            const auto colour = ParseColor(value);
            if (!colour) return fmt::format("{}.palette.{} is not a colour", at, key);
            palette[key] = *colour;
        }
    }
    // A copy, since the scaling below must not reach other figures on the same skeleton.
    figure.bones = skeleton->second;
    figure.clips = plan.value("clips", "");
    mesh.name = figure.name;
    if (!plan.contains("parts")) return body->second.where + ".parts is missing";
    // One body serves several figures with different palettes, so the error also says for which
    // figure it failed.
    if (std::string e = AddParts(mesh, plan["parts"], body->second.where + ".parts", figure.bones, palette); !e.empty())
        return fmt::format("{} (for {})", e, figure.name);
    if (node.contains("parts"))
        if (std::string e = AddParts(mesh, node["parts"], at + ".parts", figure.bones, palette); !e.empty()) return e;
    if (mesh.vertices.empty()) return at + " has no parts";

    // Stretch the figure: bones and vertices alike; normals by the inverse, so light stays right.
    mesh.bounds = {};
    // The bounds are gathered anew from the stretched positions, so they fit the final mesh.
    for (Vertex& v : mesh.vertices) {
        v.position *= scale;
        // Dividing keeps a normal at right angles to its stretched surface: with scale (1, 2, 1),
        // a normal along (1, 1, 0) turns towards (1, 0.5, 0), as the slope has become steeper.
        v.normal = glm::normalize(v.normal / scale);
        mesh.bounds.Add(v.position);
    }
    // Scaling both positions alike keeps inFigure the sum of the rests: 0.95 and 0.2 doubled are
    // 1.9 and 0.4, and their sum 2.3 is twice 1.15.
    for (Bone& bone : figure.bones) {
        bone.rest *= scale;
        bone.inFigure *= scale;
    }
    return {};
}

// Returns a reference into the document, not a copy, because LoadFolder keeps the addresses of the
// elements. The static empty list gives an absent key something to refer to that outlives the
// call.
const json& ListOf(const json& doc, const char* key) {
    static const json kNone = json::array();
    return doc.contains(key) ? doc[key] : kNone;
}

// Makes sure each known field holds a list, which the loops over ListOf rely on.
std::string CheckFile(const JsonFile& file) {
    if (!file.doc.is_object()) return file.path.string() + ": is not a JSON object";
    if (const std::string key = UnknownField(file.doc, {"skeletons", "bodies", "figures"}); !key.empty())
        return fmt::format("{}: {} is not a known field", file.path.string(), key);
    for (const auto& [key, value] : file.doc.items())
        if (!value.is_array()) return fmt::format("{}: {} is not a list", file.path.string(), key);
    return {};
}

} // namespace

int Figure::BoneIndex(std::string_view bone) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == bone) return static_cast<int>(i);
    return -1;
}

std::string FigureLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::vector<JsonFile> files;
    if (std::string error = ReadJsonFolder(folder, files); !error.empty()) return error;
    for (const JsonFile& file : files)
        if (std::string error = CheckFile(file); !error.empty()) return error;
    Sources sources;
    for (const JsonFile& file : files) {
        const std::string where = file.path.string();
        for (const json& skeleton : ListOf(file.doc, "skeletons"))
            if (std::string error = ReadSkeleton(skeleton, where, sources); !error.empty()) return error;
        for (const json& body : ListOf(file.doc, "bodies")) {
            if (!body.is_object() || !body.contains("name") || !body["name"].is_string())
                return where + ": a body has no name";
            const std::string at = where + ": body " + body["name"].get<std::string>();
            if (const std::string key = UnknownField(body, {"name", "skeleton", "clips", "parts"}); !key.empty())
                return fmt::format("{}.{} is not a known field", at, key);
            // The pointer stays good because files is not changed again before the figures are
            // built. As with skeletons, a repeated name replaces the earlier body.
            sources.bodies[body["name"].get<std::string>()] = {&body, at};
        }
        for (const json& figure : ListOf(file.doc, "figures")) sources.figures.emplace_back(&figure, where);
    }

    std::map<std::string, Figure, std::less<>> built;
    std::vector<MeshData> meshes;
    for (const auto& [node, where] : sources.figures) {
        Figure figure;
        MeshData mesh;
        if (std::string error = BuildFigure(*node, where, sources, figure, mesh); !error.empty()) return error;
        // Looks only at this load. A figure already in the library from an earlier folder is
        // replaced further down.
        if (built.count(figure.name)) return fmt::format("{}: figure {} is described twice", where, figure.name);
        meshes.push_back(std::move(mesh));
        built[figure.name] = std::move(figure);
    }
    // From here on nothing returns an error. The meshes go in first, since a figure can look up
    // its mesh id only once the library holds that mesh.
    for (MeshData& mesh : meshes) Meshes().Put(std::move(mesh));
    for (auto& [name, figure] : built) {
        figure.mesh = Meshes().Find(name);
        entries_[name] = std::move(figure);
    }
    return {};
}

FigureLibrary& Figures() {
    // Created on the first call and shared by every caller after it.
    static FigureLibrary library;
    return library;
}

} // namespace engine::render
