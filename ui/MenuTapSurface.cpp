/*
 * Turns activations and pointer taps on the menu into a run start through the page's
 * ClickPlayGame. Update looks at activations first, then at the frame's pointer events in order,
 * and returns at the first that starts a run. pressedFree_ carries the verdict on a press to its
 * release, which may come frames later.
 */
#include "ui/MenuTapSurface.h"

#include "core/Modules.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/FocusNavigation.h"
#include "ui/PageMainGame.h"

void MenuTapSurface::Start() {
    if (!page) page = MainPage();
    // If this fails too, page stays null and Update does nothing.
    if (!page)
        if (engine::GameObject* camera = scene().FindWithTag("MainCamera")) page = camera->GetComponent<PageMainGame>();
}

void MenuTapSurface::Update() {
    if (!page) return;
    // Enter or the pad's A with no focus ring on a widget plays too.
    for (const engine::input::Navigation move : engine::input::NavigationEvents())
        if (move == engine::input::Navigation::Activate && !engine::FocusedWidget() && Modules::statusGame == StatusGame::menu &&
            page->CheckNoMessageShow()) {
            page->ClickPlayGame(true);
            return;
        }
    const std::vector<engine::input::PointerEvent>& events = engine::input::Events();
    for (std::size_t i = 0; i < events.size(); ++i) {
        const bool free = !engine::EventOnWidget(scene(), i);
        if (events[i].action == engine::input::PointerAction::Press) pressedFree_ = free;
        if (events[i].action != engine::input::PointerAction::Release) continue;
        const bool tapped = pressedFree_ && free;
        // Used up by this release, so another release needs a new free press to count as a tap.
        pressedFree_ = false;
        if (tapped && Modules::statusGame == StatusGame::menu && page->CheckNoMessageShow()) {
            page->ClickPlayGame(true);
            return;
        }
    }
}
