/*
 * Gives callers short steps on scene objects that may be absent, and lookups in object templates.
 * The scene steps test the pointer first and then act on the object, its components or a named
 * descendant. The template lookups read the stored component parameters directly, so no object has
 * to be created to learn a value. HeroTemplate builds on TemplateText in this way to search the
 * hero catalogue.
 */
#include "core/SlotHelpers.h"

#include "core/Modules.h"
#include "engine/anim/Animator.h"
#include "engine/render/Particles.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/widgets/Widgets.h"

namespace slots {

void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

void FireTrigger(engine::GameObject* object, std::string_view trigger) {
    if (!object) return;
    if (auto* animator = object->GetComponent<engine::Animator>()) animator->SetTrigger(trigger);
}

void PlayParticles(engine::GameObject* object, bool play) {
    if (!object) return;
    for (auto* particles : object->GetComponentsInChildren<engine::render::ParticleSystem>(true)) {
        if (play) particles->Play();
        else particles->Stop();
    }
}

engine::Label* ChildLabel(engine::GameObject* object, std::string_view child) {
    // A null object comes back from this search as null, so no separate test is needed. The label
    // must sit on the found descendant itself, not below it.
    engine::GameObject* found = Modules::GetChildGameObject(object, child);
    return found ? found->GetComponent<engine::Label>() : nullptr;
}

engine::Image* ChildImage(engine::GameObject* object, std::string_view child) {
    engine::GameObject* found = Modules::GetChildGameObject(object, child);
    return found ? found->GetComponent<engine::Image>() : nullptr;
}

engine::Scene* GameScene() {
    // The slots are tried in this order and the first filled one decides the scene.
    for (engine::GameObject* object :
         {Modules::mainCharacter, Modules::containMainGame, Modules::poolTerrains, Modules::listResources})
        if (object) return &object->scene();
    return nullptr;
}

std::string TemplateText(const engine::ObjectTemplate& source, std::string_view type, std::string_view key) {
    for (const engine::ComponentSpec& component : source.components) {
        if (component.type != type || !component.params.is_object()) continue;
        // A component of the right type without a text under this key does not end the search; a
        // later one of the same type can still supply it.
        auto found = component.params.find(key);
        if (found != component.params.end() && found->is_string()) return found->get<std::string>();
    }
    return "";
}

const engine::ObjectTemplate* HeroTemplate(std::string_view idHero) {
    for (const engine::ObjectTemplate* source : Modules::listHeroUse) {
        if (!source) continue;
        std::string id = TemplateText(*source, "HeroController", "idHero");
        // An empty id counts as "001", so a search for "001" returns the first catalogue entry
        // that has either that id or none.
        if ((id.empty() ? "001" : id) == idHero) return source;
    }
    return nullptr;
}

bool CallOn(engine::GameObject* object, std::string_view method) {
    if (!object) return false;
    for (const auto& component : object->components())
        for (const engine::NamedMethod& m : component->NamedMethods())
            if (m.name == method) {
                m.call(*component);
                // Returns straight after the call: only one component is called, and the loops do
                // not go on over lists the method may have changed.
                return true;
            }
    return false;
}

} // namespace slots
