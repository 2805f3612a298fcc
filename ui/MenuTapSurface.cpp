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
    if (!page)
        if (engine::GameObject* camera = scene().FindWithTag("MainCamera")) page = camera->GetComponent<PageMainGame>();
}

bool MenuTapSurface::Free(glm::vec2 screenPosition) const {
    return engine::WidgetAt(scene(), screenPosition) == nullptr;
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
    for (const engine::input::PointerEvent& event : engine::input::Events()) {
        if (event.action == engine::input::PointerAction::Press) pressedFree_ = Free(event.position);
        if (event.action != engine::input::PointerAction::Release) continue;
        const bool tapped = pressedFree_ && Free(event.position);
        pressedFree_ = false;
        if (tapped && Modules::statusGame == StatusGame::menu && page->CheckNoMessageShow()) {
            page->ClickPlayGame(true);
            return;
        }
    }
}
