/*
 * Turns a folder of JSON clip descriptions into animation clips with one track per bone.
 * LoadFolder passes each document to ReadSet, which reads keyed clips through ReadKeys and
 * ReadPose, lets ToClip turn the keys into tracks, and makes copies and mirrors from the results.
 * The readers return an empty text on success and otherwise one message that starts with the place
 * in the document, which callers pass up unchanged. Sets gather in a staging map and reach the
 * library only when the whole folder has been read.
 */
#include "engine/render/ClipLibrary.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

#include "engine/render/ContentFiles.h"
#include "engine/scene/Params.h"

namespace engine::render {
namespace {

using nlohmann::json;

// Euler degrees applied z, then x, then y, as scene objects take them.
glm::quat FromEuler(const glm::vec3& degrees) {
    return glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0)) *
           glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0)) *
           glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1));
}

// Zeros mean the bone's rest, so a default BoneKey also stands for a bone or field that was not
// given.
struct BoneKey {
    glm::vec3 turn{0};
    glm::vec3 move{0};
};
using Pose = std::map<std::string, BoneKey, std::less<>>;
struct Key {
    float t = 0;
    Pose pose;
};

std::string ReadPose(const json& node, const std::string& where, Pose& pose) {
    if (!node.is_object()) return where + " is not an object of bones";
    for (const auto& [bone, value] : node.items()) {
        const std::string here = where + "." + bone;
        BoneKey key;
        if (value.is_array()) {
            // A bare list is shorthand for "turn" alone. Wrapping it in an object lets the same
            // Params reader check it as it checks the long form.
            json wrapped = {{"turn", value}};
            Params p(wrapped, here);
            p.Read("turn", key.turn);
            if (!p.ok()) return here + " is not three angles";
        } else {
            if (!value.is_object()) return here + " is not three angles or {turn, move}";
            for (const auto& [field, _] : value.items())
                if (field != "turn" && field != "move") return fmt::format("{}.{} is not a known field", here, field);
            Params p(value, here);
            p.ReadOptional("turn", key.turn);
            p.ReadOptional("move", key.move);
            if (!p.ok()) return p.error();
        }
        pose[bone] = key;
    }
    return {};
}

std::string ReadKeys(const json& node, const std::string& where, bool loop, std::vector<Key>& keys) {
    if (!node.contains("keys") || !node["keys"].is_array() || node["keys"].empty())
        return where + ".keys is missing or empty";
    for (std::size_t i = 0; i < node["keys"].size(); ++i) {
        const std::string here = fmt::format("{}.keys[{}]", where, i);
        const json& k = node["keys"][i];
        Params p(k, here);
        Key key;
        p.Read("t", key.t);
        if (!p.ok()) return p.error();
        // Written as a negation so that a NaN, which fails every comparison, is refused too.
        if (!(key.t >= 0 && key.t <= 1)) return here + ".t is not between 0 and 1";
        // Times must grow strictly: two keys at the same time would leave no span to blend over.
        if (!keys.empty() && key.t <= keys.back().t) return here + ".t does not come after the key before it";
        if (k.contains("pose"))
            if (std::string e = ReadPose(k["pose"], here + ".pose", key.pose); !e.empty()) return e;
        keys.push_back(std::move(key));
    }
    // Closes the loop: keys at 0 and 0.5 get a third at 1 with the first key's pose. A loop that
    // already has a key at 1 keeps it as written.
    if (loop && keys.back().t < 1) keys.push_back({1, keys.front().pose});
    return {};
}

// One track per bone any key moves; every track has every key, at rest where a key leaves
// its bone out.
AnimationClip ToClip(const std::string& name, bool loop, const std::vector<Key>& keys) {
    AnimationClip clip;
    clip.name = name;
    // Key times are fractions, so the clip is one unit long.
    clip.length = 1;
    clip.loop = loop;
    // Collected over all keys first, because a bone may first appear in a late key and its track
    // still needs an entry for the earlier ones.
    std::set<std::string, std::less<>> bones;
    for (const Key& key : keys)
        for (const auto& [bone, _] : key.pose) bones.insert(bone);
    for (const std::string& bone : bones) {
        BoneTrack track;
        track.bone = bone;
        for (const Key& key : keys) {
            const auto it = key.pose.find(bone);
            // If LegL turns at 0 and is missing from the key at 0.5, its track gets no turn and no
            // offset at 0.5, so the leg returns to rest there instead of holding its pose.
            const BoneKey value = it == key.pose.end() ? BoneKey{} : it->second;
            track.times.push_back(key.t);
            track.rotations.push_back(FromEuler(value.turn));
            track.offsets.push_back(value.move);
        }
        clip.tracks.push_back(std::move(track));
    }
    return clip;
}

// Only the last letter decides: "LegL" becomes "LegR" and "Hips" stays. Any bone whose name ends
// in a capital L or R is taken as one of a pair.
std::string MirroredName(std::string bone) {
    if (!bone.empty() && (bone.back() == 'L' || bone.back() == 'R')) bone.back() = bone.back() == 'L' ? 'R' : 'L';
    return bone;
}

// The same motion seen in a mirror across x = 0: left and right bones swap, turns about y
// and z reverse, sideways moves reverse.
AnimationClip Mirrored(const AnimationClip& source, const std::string& name) {
    AnimationClip clip = source;
    clip.name = name;
    for (BoneTrack& track : clip.tracks) {
        track.bone = MirroredName(track.bone);
        // A reflection across x = 0 keeps the turn about x and reverses those about y and z; in a
        // quaternion that means negating y and z while w and x stay.
        for (glm::quat& q : track.rotations) q = glm::quat(q.w, q.x, -q.y, -q.z);
        for (glm::vec3& o : track.offsets) o.x = -o.x;
    }
    return clip;
}

std::string ReadSet(const json& doc, const std::string& where, std::map<std::string, ClipSet, std::less<>>& sets) {
    if (!doc.is_object() || !doc.contains("name") || !doc["name"].is_string()) return where + ": name is missing";
    const std::string setName = doc["name"];
    const std::string at = where + ": " + setName;
    // `sets` is shared by all files of the folder, so this also catches a name used in two files.
    if (sets.count(setName)) return at + " is described twice";
    for (const auto& [field, _] : doc.items())
        if (field != "name" && field != "clips") return fmt::format("{}.{} is not a known field", at, field);
    if (!doc.contains("clips") || !doc["clips"].is_array()) return at + ".clips is missing or not a list";
    // The set enters the map before its clips are checked, so an error leaves it half filled; the
    // caller must then discard `sets`, as LoadFolder does.
    ClipSet& set = sets[setName];
    // Copies and mirrors may name clips further down the list; they are made once all the
    // keyed clips are read.
    std::vector<std::tuple<std::string, std::string, bool, std::string>> derived;  // name, source, mirror, where
    for (std::size_t i = 0; i < doc["clips"].size(); ++i) {
        const json& node = doc["clips"][i];
        std::string here = fmt::format("{}.clips[{}]", at, i);
        Params p(node, here);
        std::string name, mirrorOf, copyOf;
        bool loop = false;
        p.Read("name", name);
        p.ReadOptional("loop", loop);
        p.ReadOptional("mirrorOf", mirrorOf);
        p.ReadOptional("copyOf", copyOf);
        if (!p.ok()) return p.error();
        here += " (" + name + ")";
        for (const auto& [field, _] : node.items())
            if (field != "name" && field != "loop" && field != "keys" && field != "mirrorOf" && field != "copyOf")
                return fmt::format("{}.{} is not a known field", here, field);
        // Derived clips are not in the set yet, so their names are checked in the waiting list as
        // well.
        if (set.count(name) || std::any_of(derived.begin(), derived.end(), [&](const auto& d) { return std::get<0>(d) == name; }))
            return here + ".name repeats a clip";
        if (!mirrorOf.empty() || !copyOf.empty()) {
            if (!mirrorOf.empty() && !copyOf.empty()) return here + " is both a mirror and a copy";
            derived.emplace_back(name, mirrorOf.empty() ? copyOf : mirrorOf, !mirrorOf.empty(), here);
            continue;
        }
        std::vector<Key> keys;
        if (std::string e = ReadKeys(node, here, loop, keys); !e.empty()) return e;
        set[name] = ToClip(name, loop, keys);
    }
    for (const auto& [name, source, mirror, here] : derived) {
        const auto it = set.find(source);
        if (it == set.end()) return fmt::format("{} names '{}', which is not a keyed clip of the set", here, source);
        // Both ways start from the whole source clip, so a derived clip takes its looping and its
        // key times from there.
        AnimationClip clip = mirror ? Mirrored(it->second, name) : it->second;
        clip.name = name;
        set[name] = std::move(clip);
    }
    return {};
}

} // namespace

// Loading again replaces sets of the same name and leaves the others in place.
std::string ClipLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::vector<JsonFile> files;
    if (std::string error = ReadJsonFolder(folder, files); !error.empty()) return error;
    std::map<std::string, ClipSet, std::less<>> staged;
    for (const JsonFile& file : files) {
        std::string error;
        content::Guarded(file.path.string(), error, [&] { return (error = ReadSet(file.doc, file.path.string(), staged)).empty(); });
        if (!error.empty()) return error;
    }
    for (auto& [name, set] : staged) entries_[name] = std::move(set);
    return {};
}

ClipLibrary& Clips() {
    static ClipLibrary library;
    return library;
}

} // namespace engine::render
