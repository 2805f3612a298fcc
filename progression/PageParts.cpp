/*
 * Holds the steps that pages share for writing labels and for switching from one page to another.
 * The label helpers skip a null label, so a page may lack some of them. The switching helpers show
 * or hide page roots and then reach the target page's code by method name through slots::CallOn,
 * and ReturnToMainPage picks its call from Modules::statusGame.
 */
#include "progression/PageParts.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <utility>

#include "core/GameHooks.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"

namespace page_steps {

void SetCaption(engine::Label* label, std::string_view key, char fontList) {
    SetLocalText(label, languages::LocalText(key), fontList);
}

// Text and font are set together because the font also depends on the current language.
void SetLocalText(engine::Label* label, std::string_view text, char fontList) {
    if (!label) return;
    label->text = std::string(text);
    label->font = languages::LocalFont(fontList);
}

void SetNumber(engine::Label* label, long long value) {
    if (label) label->text = std::to_string(value);
}

// The final number is written first, so the label is right even if the hook does nothing. The hook
// takes a float, which holds whole numbers exactly only up to 16,777,216.
void CountUp(engine::Label* label, long long value) {
    SetNumber(label, value);
    if (label) Hooks().countUp(&label->gameObject(), static_cast<float>(value));
}

// Sets both tabs on every call, so it needs no memory of which was on view. A tab that isn't found
// is skipped, and every label below a tab takes the colour.
void MarkTabs(engine::GameObject* page, std::string_view onView, std::string_view other) {
    constexpr float kBackScale = 0.9f;
    constexpr glm::vec4 kOnCaption{1, 1, 1, 1}, kBackCaption{0.78f, 0.86f, 1, 0.85f};
    for (const auto& [name, on] : {std::pair{onView, true}, std::pair{other, false}}) {
        engine::GameObject* tab = Modules::GetChildGameObject(page, name);
        if (!tab) continue;
        tab->SetLocalScale(glm::vec3(on ? 1.0f : kBackScale));
        for (engine::Label* caption : tab->GetComponentsInChildren<engine::Label>()) caption->color = on ? kOnCaption : kBackCaption;
    }
}

void ButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

engine::GameObject* MainPageCamera() {
    engine::Scene* scene = slots::GameScene();
    return scene ? scene->FindWithTag("MainCamera") : nullptr;
}

// Four outcomes: after a finished run the menu is reset, with or without an automatic start;
// otherwise Play starts the run directly, and without Play only the pages are swapped.
void ReturnToMainPage(engine::GameObject* page, bool play) {
    if (!play) ButtonSound();  // Play sounds the tap that starts the run instead
    slots::SetShown(Modules::containMainGame, true);
    slots::SetShown(page, false);
    engine::GameObject* main = MainPageCamera();
    if (Modules::statusGame == StatusGame::over) {
        // The reset rebuilds the menu scene and, asked by autoTapPlay, starts the run.
        if (play) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
        // Assigned in both cases, so that leaving without Play clears an earlier true and the
        // reset stops at the menu.
        Modules::autoTapPlay = play;
        slots::CallOn(main, "ResetGame");
    } else if (play) {
        slots::CallOn(main, "ClickPlayGame");  // with the tap sound
    }
}

void OpenRanking(engine::GameObject* page) {
    ButtonSound();
    slots::SetShown(page, false);
    StartPage(Modules::containAchievement);
}

// The root is shown before CallStart, so the page sets up its parts while already active. A null
// page passes a null target on instead of being dereferenced.
void StartPage(engine::GameObject* page) {
    slots::SetShown(page, true);
    slots::CallOn(page ? page->Find("MainCamera") : nullptr, "CallStart");
}

} // namespace page_steps
