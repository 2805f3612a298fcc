#include "ui/DialogBackKey.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/SlotHelpers.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Canvas.h"
#include "ui/DialogBox.h"

namespace {

// The frame whose back press a dialog took. Cleared again at the end of that frame, so a
// later frame (or a new loop whose frame numbers start over) never sees it.
std::int64_t takenFrame = -1;

// Where an object comes in the interface's drawing order: its canvas's order, then the
// sibling indices from the canvas down to it. Later in this order is drawn on top.
std::vector<std::int64_t> DrawOrder(const engine::GameObject& object) {
    std::vector<std::int64_t> path;
    const engine::GameObject* o = &object;
    const engine::Canvas* canvas = nullptr;
    for (; o; o = o->parent()) {
        if ((canvas = o->GetComponent<engine::Canvas>())) break;
        path.push_back(o->siblingIndex());
    }
    std::reverse(path.begin(), path.end());
    path.insert(path.begin(), {canvas ? canvas->sortOrder : 0, canvas ? static_cast<std::int64_t>(canvas->creationOrder()) : 0});
    return path;
}

DialogBackKey* TopDialog(const engine::Scene& scene) {
    DialogBackKey* top = nullptr;
    std::vector<std::int64_t> topOrder;
    for (engine::GameObject* root : scene.roots())
        for (DialogBackKey* dialog : root->GetComponentsInChildren<DialogBackKey>()) {
            if (!dialog->IsActiveAndEnabled()) continue;
            std::vector<std::int64_t> order = DrawOrder(dialog->gameObject());
            if (!top || order > topOrder) top = dialog, topOrder = std::move(order);
        }
    return top;
}

} // namespace

void DialogBackKey::Configure(engine::Params& params) { params.Read("method", method); }

void DialogBackKey::Start() {
    for (const auto& c : gameObject().components())
        for (const engine::NamedMethod& m : c->NamedMethods())
            if (m.name == method) return;
    engine::log::Error("dialog '{}': no component on it lists the back-key method '{}'", gameObject().name(), method);
}

void DialogBackKey::Update() {
    if (!engine::input::BackPressed() || TakenThisFrame()) return;
    if (TopDialog(scene()) != this) return;
    TakeThisFrame();
    if (!dialogs::IsClosing(gameObject())) slots::CallOn(&gameObject(), method);
}

void DialogBackKey::LateUpdate() { takenFrame = -1; }

void DialogBackKey::OnDestroy() { takenFrame = -1; }

bool DialogBackKey::TakenThisFrame() { return takenFrame == engine::Time().frameCount; }

void DialogBackKey::TakeThisFrame() { takenFrame = engine::Time().frameCount; }
