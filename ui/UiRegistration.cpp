#include "ui/UiRegistration.h"

#include <memory>

#include "engine/anim/AnimatorLibrary.h"
#include "engine/scene/ObjectTemplate.h"
#include "ui/MenuTapSurface.h"
#include "ui/PageMainGame.h"
#include "ui/PlaceholderPage.h"
#include "ui/SwipeInput.h"

namespace {

// The camera holds still through a short beat after the tap, then the run camera follows.
std::shared_ptr<engine::AnimatorController> PlayTransition() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "MainPagePlay";
    controller->initial = "CameraMenu";
    controller->states = {{"CameraMenu", 0, false, "", {}},
                          {"CameraMenuPlay", 0.25f, false, "CameraMenuRun", {}},
                          {"CameraMenuRun", 0, false, "", {}}};
    controller->transitions = {{"CameraMenu", "TriPlay", "CameraMenuPlay"}, {"", "TriReset", "CameraMenu"}};
    return controller;
}

} // namespace

void RegisterUiComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<PageMainGame>("PageMainGame");
    registry.Register<SwipeInput>("SwipeInput");
    registry.Register<MenuTapSurface>("MenuTapSurface");
    registry.Register<PlaceholderPage>("PlaceholderPage");
    engine::AddAnimatorController(PlayTransition());
}
