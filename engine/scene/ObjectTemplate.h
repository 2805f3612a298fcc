#pragma once
// Object templates: object trees described in content files and copied into the scene.
//
//   { "name": "Coin", "tag": "Coin", "layer": "Item", "active": true,
//     "position": [0, 1, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "SphereCollider", "radius": 0.5, "trigger": true } ],
//     "children": [ ... ] }
//
// Only "name" is required. Component types are looked up in the component registry, and each
// component's tuning values are checked when the template is loaded, not when it is copied.
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

struct ComponentSpec {
    std::string type;
    nlohmann::json params;
};

struct ObjectTemplate {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    glm::vec3 position{0};
    glm::vec3 rotation{0};  // Euler degrees
    glm::vec3 scale{1};
    std::vector<ComponentSpec> components;
    std::vector<ObjectTemplate> children;
};

// Makes components by type name, for templates.
class ComponentRegistry {
public:
    using Factory = std::function<void(GameObject&, Params&)>;
    static ComponentRegistry& Global();

    template <typename T>
    void Register(const std::string& type) {
        factories_[type] = [](GameObject& object, Params& params) { AddConfigured<T>(object, params); };
        checks_[type] = [](Params& params) {
            T probe;
            probe.Configure(params);
        };
    }
    bool Has(const std::string& type) const { return factories_.count(type) != 0; }
    // Adds a component of the named type to the object, configured from params.
    bool Create(const std::string& type, GameObject& object, Params& params) const;
    // Checks a component's tuning values without making it.
    bool Check(const std::string& type, Params& params) const;

private:
    template <typename T>
    static void AddConfigured(GameObject& object, Params& params);
    std::map<std::string, Factory, std::less<>> factories_;
    std::map<std::string, std::function<void(Params&)>, std::less<>> checks_;
};

// Reads a template from JSON; on failure returns nothing and sets `error` to a message that
// names the context (file) and the field.
std::optional<ObjectTemplate> ParseTemplate(const nlohmann::json& node, const std::string& context,
                                            std::string& error);

class GameObject;

// The template part an object was made from: only a copied template's root remembers its
// template, so this walks down from the nearest ancestor that does, by the children's names.
// Nothing for an object not made from a template.
const ObjectTemplate* TemplateOf(const GameObject& object);

// Every template of the content, by name.
class TemplateLibrary {
public:
    // Loads a file holding one template or an array of them. Returns an empty text on
    // success, else the one-line message naming file and field.
    std::string LoadFile(const std::filesystem::path& file);
    // A name already in the library is an error: templates are never replaced, so the
    // pointers Find hands out stay valid for the life of the library.
    std::string Add(const nlohmann::json& node, const std::string& context);
    const ObjectTemplate* Find(std::string_view name) const;
    std::size_t size() const { return templates_.size(); }

private:
    std::map<std::string, std::unique_ptr<ObjectTemplate>, std::less<>> templates_;
};

} // namespace engine

#include "engine/scene/GameObject.h"

template <typename T>
void engine::ComponentRegistry::AddConfigured(GameObject& object, Params& params) {
    object.AddComponentConfigured<T>([&](T& c) { c.Configure(params); });
}
