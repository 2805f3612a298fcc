/*
 * Wraps the handler of each button found under the object at Start, so that a click sounds first,
 * through a source on a root object that is found by name or made on first need.
 */
#include "ui/ButtonSounds.h"

#include "core/Modules.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"

namespace {

constexpr std::string_view kClickSource = "ButtonClickSource";

void HookButtons(engine::GameObject& object) {
    if (auto* button = object.GetComponent<engine::Button>()) {
        // The old handler is moved into the new one, so it still runs after the sound. Hooking the
        // same button twice would play the click twice.
        button->onClick = [scene = &object.scene(), then = std::move(button->onClick)] {
            ButtonSounds::PlayClick(*scene);
            if (then) then();
        };
    }
    for (engine::GameObject* child : object.children()) HookButtons(*child);
}

} // namespace

void ButtonSounds::Start() { HookButtons(gameObject()); }

void ButtonSounds::PlayClick(engine::Scene& scene) {
    engine::AudioClip* click = engine::Sounds().ForSlot("audioButton");
    if (!click || Modules::volumeAction < 1) return;
    engine::GameObject* holder = scene.FindRoot(kClickSource);
    if (!holder) {
        holder = scene.CreateObject(std::string(kClickSource));
        scene.KeepAcrossScenes(holder);
    }
    auto* source = holder->GetComponent<engine::AudioSource>();
    if (!source) source = holder->AddComponent<engine::AudioSource>();
    source->clip = click;
    source->Play();
}
