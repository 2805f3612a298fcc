/*
 * Turns JSON descriptions of object trees into templates and copies those templates into a scene.
 * Parsing is recursive, resolves layer names to indices and tries each component's values against
 * the registry, so layers must be named and component types registered before a template is
 * loaded. The library keeps the parsed trees by name. Scene::Instantiate copies one in two passes,
 * objects first and components second, and TemplateOf leads from a live object back to its part of
 * the template.
 */
#include "engine/scene/ObjectTemplate.h"

#include <fmt/format.h>

#include <fstream>

#include "engine/base/Content.h"
#include "engine/base/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Scene.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

bool ComponentRegistry::Create(const std::string& type, GameObject& object, Params& params) const {
    const auto it = factories_.find(type);
    if (it == factories_.end()) return false;
    it->second(object, params);
    return true;
}

// Runs Configure on a throwaway component, so its own reads decide which keys are known, and a key
// it never asked about fails. The "type" key is exempt because the template parser reads it. An
// unregistered type returns false without setting a message in params.
bool ComponentRegistry::Check(const std::string& type, Params& params) const {
    const auto it = checks_.find(type);
    if (it == checks_.end()) return false;
    it->second(params);
    params.FailOnUnread({"type"});
    return params.ok();
}

namespace {

// An absent key counts as success and leaves the default in out; false means the key is present
// but malformed.
bool ReadVec3(const nlohmann::json& node, const char* key, glm::vec3& out) {
    if (!node.contains(key)) return true;
    const auto& v = node[key];
    if (!v.is_array() || v.size() != 3) return false;
    for (const auto& x : v)
        if (!x.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

} // namespace

namespace {

// `path` names the object inside the file ("Segment/Barrier"), for messages.
std::optional<ObjectTemplate> Parse(const nlohmann::json& node, const std::string& file, const std::string& path,
                                    std::string& error) {
    auto fail = [&](std::string_view field, std::string_view why) {
        error = fmt::format("{}: {} {}", file, field, why);
        return std::nullopt;
    };
    // Child messages carry the whole path: for Barrier inside Segment, at is "Segment/" and here
    // becomes "Segment/Barrier", so a bad tag is reported as "Segment/Barrier.tag is not a text".
    const std::string at = path.empty() ? "" : path + "/";
    if (!node.is_object()) return fail(at + "template", "is not an object");
    ObjectTemplate t;
    if (!node.contains("name") || !node["name"].is_string()) return fail(at + "name", "is missing or not a text");
    t.name = node["name"].get<std::string>();
    const std::string here = at + t.name;
    if (node.contains("tag")) {
        if (!node["tag"].is_string()) return fail(here + ".tag", "is not a text");
        t.tag = node["tag"].get<std::string>();
    }
    // An unknown name comes back as -1 and a value of another type is set to -1, so the one range
    // test below rejects these as well as bad indices.
    if (node.contains("layer")) {
        const auto& layer = node["layer"];
        if (layer.is_string()) t.layer = NameToLayer(layer.get<std::string>());
        else if (layer.is_number_integer()) t.layer = layer.get<int>();
        else t.layer = -1;
        if (t.layer < 0 || t.layer >= kLayerCount) return fail(here + ".layer", "names no layer");
    }
    if (node.contains("active")) {
        if (!node["active"].is_boolean()) return fail(here + ".active", "is not true or false");
        t.active = node["active"].get<bool>();
    }
    if (!ReadVec3(node, "position", t.position)) return fail(here + ".position", "is not three numbers");
    if (!ReadVec3(node, "rotation", t.rotation)) return fail(here + ".rotation", "is not three numbers");
    if (!ReadVec3(node, "scale", t.scale)) return fail(here + ".scale", "is not three numbers");
    if (node.contains("components")) {
        if (!node["components"].is_array()) return fail(here + ".components", "is not a list");
        for (const auto& entry : node["components"]) {
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
                return fail(here + ".components", "has an entry without a type");
            ComponentSpec c{entry["type"].get<std::string>(), entry};
            if (!ComponentRegistry::Global().Has(c.type)) return fail(here + "." + c.type, "is not a known component");
            // Params keeps a reference to c.params, so it must not be used once c has been moved
            // into the list.
            Params params(c.params, here + "." + c.type);
            if (!ComponentRegistry::Global().Check(c.type, params)) {
                error = fmt::format("{}: {}", file, params.error());
                return std::nullopt;
            }
            t.components.push_back(std::move(c));
        }
    }
    if (node.contains("children")) {
        if (!node["children"].is_array()) return fail(here + ".children", "is not a list");
        for (const auto& child : node["children"]) {
            auto parsed = Parse(child, file, here, error);
            if (!parsed) return std::nullopt;
            t.children.push_back(std::move(*parsed));
        }
    }
    return t;
}

} // namespace

std::optional<ObjectTemplate> ParseTemplate(const nlohmann::json& node, const std::string& context,
                                            std::string& error) {
    return Parse(node, context, "", error);
}

std::string TemplateLibrary::Add(const nlohmann::json& node, const std::string& context) {
    std::string error;
    auto parsed = ParseTemplate(node, context, error);
    if (!parsed) return error;
    // Replacing a template would free the one that objects and content lists point at.
    if (templates_.contains(parsed->name))
        return fmt::format("{}: a template named '{}' is described twice", context, parsed->name);
    // The key is copied first because the move in the next line empties the parsed template before
    // the map stores its key.
    const std::string name = parsed->name;
    templates_.emplace(name, std::make_unique<ObjectTemplate>(std::move(*parsed)));
    return {};
}

std::string TemplateLibrary::LoadFile(const std::filesystem::path& file) {
    std::string error;
    const std::optional<nlohmann::json> parsed = content::ParseFile(file, error);
    if (!parsed) return error;
    const nlohmann::json& doc = *parsed;
    content::Guarded(file.string(), error, [&] {
        // A document that is not an array is taken as a single template. In an array the first
        // failure stops the loop, and templates added before it stay in the library.
        if (!doc.is_array()) return (error = Add(doc, file.string())).empty();
        for (const auto& node : doc)
            if (error = Add(node, file.string()); !error.empty()) return false;
        return true;
    });
    return error;
}

const ObjectTemplate* TemplateLibrary::Find(std::string_view name) const {
    const auto it = templates_.find(name);
    return it == templates_.end() ? nullptr : it->second.get();
}

// ---- copying a template into the scene ----

namespace {

// Children are created in template order, which AddComponents relies on to pair them by index. The
// active flag is set here for children only; Instantiate sets the root's last.
void Build(Scene& scene, const ObjectTemplate& t, GameObject& object) {
    object.SetTag(t.tag);
    object.SetLayer(t.layer);
    object.SetLocalPosition(t.position);
    object.SetLocalEulerAngles(t.rotation);
    object.SetLocalScale(t.scale);
    for (const ObjectTemplate& childTemplate : t.children) {
        GameObject* child = scene.CreateObject(childTemplate.name, &object);
        child->SetActive(childTemplate.active);
        Build(scene, childTemplate, *child);
    }
}

void AddComponents(const ObjectTemplate& t, GameObject& object, const std::string& path) {
    for (const ComponentSpec& entry : t.components) {
        Params params(entry.params, path + "." + entry.type);
        ComponentRegistry::Global().Create(entry.type, object, params);
    }
    // The i-th child object belongs to the i-th child template, so nothing may remove or reorder
    // children between Build and this pass.
    for (std::size_t i = 0; i < t.children.size(); ++i)
        AddComponents(t.children[i], *object.children()[i], path + "/" + t.children[i].name);
}

} // namespace

GameObject* Scene::Instantiate(const ObjectTemplate& source, GameObject* parent) {
    // The copy is built inactive so that every component sees the finished tree in Awake.
    GameObject* root = CreateObject(source.name, parent);
    root->SetActive(false);
    Build(*this, source, *root);
    AddComponents(source, *root, source.name);
    // Only the address is kept, so the source must outlive the object. It is set before the
    // activation below, so code that runs on activation already finds it.
    root->template_ = &source;
    root->SetActive(source.active);
    return root;
}

const ObjectTemplate* TemplateOf(const GameObject& object) {
    std::vector<const GameObject*> path;
    const GameObject* root = &object;
    for (; root && !root->sourceTemplate(); root = root->parent()) path.push_back(root);
    const ObjectTemplate* at = root ? root->sourceTemplate() : nullptr;
    // The path was gathered from the object upwards, so it is walked backwards: for Head under
    // Body under a copied root it holds Head, Body and is matched as Body, then Head. A renamed
    // object, or one added after the copy under a name the template lacks, ends the walk with
    // nullptr. For the copied root itself the path is empty and its own template is returned.
    for (auto step = path.rbegin(); at && step != path.rend(); ++step) {
        const ObjectTemplate* next = nullptr;
        for (const ObjectTemplate& child : at->children)
            if (child.name == (*step)->name()) next = &child;
        at = next;
    }
    return at;
}

} // namespace engine
