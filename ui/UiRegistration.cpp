/*
 * Connects the interface to the rest of the game at start-up. It fills the hooks through which the
 * run and the flow reach the interface, registers component types under the names templates use,
 * and adds the animator controllers and the layout direction. The hooks that need the main page
 * look it up at the moment of the call instead of keeping a pointer, so they can be filled before
 * any page exists. Without a page, some of them do nothing and others record a service call
 * instead.
 */
#include "ui/UiRegistration.h"

#include <memory>

#include "core/GameHooks.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/sdk/ServiceCalls.h"
#include "ui/ButtonSounds.h"
#include "ui/InterfaceDirection.h"
#include "ui/MenuDisplay.h"
#include "ui/MenuTapSurface.h"
#include "ui/MessageSaveMe.h"
#include "ui/MessageShareVideo.h"
#include "ui/PageMainGame.h"
#include "ui/PanelShowUseItem.h"
#include "ui/PlaceholderPage.h"
#include "ui/RunBanners.h"
#include "ui/RunPanels.h"
#include "ui/SwipeInput.h"

namespace {

// The camera holds still through a short beat after the tap, then the run camera follows.
std::shared_ptr<engine::AnimatorController> PlayTransition() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "MainPagePlay";
    controller->initial = "CameraMenu";
    // None of the states has keys, so they only mark time: "CameraMenuPlay" lasts 0.25 s and
    // passes on to "CameraMenuRun" by itself.
    controller->states = {{"CameraMenu", 0, false, "", {}},
                          {"CameraMenuPlay", 0.25f, false, "CameraMenuRun", {}},
                          {"CameraMenuRun", 0, false, "", {}}};
    // "TriPlay" leads only out of "CameraMenu", so once play has begun a reset is needed before it
    // can lead anywhere again.
    controller->transitions = {{"CameraMenu", "TriPlay", "CameraMenuPlay"}, {"", "TriReset", "CameraMenu"}};
    return controller;
}

// The menu's idle nudge (CallAniRandom fires it): a quick swell and wobble, then rest.
std::shared_ptr<engine::AnimatorController> MenuNudge() {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->name = "MenuNudge";
    controller->initial = "Rest";
    // Scales x and y alike, keeps z at 1 and turns about the z axis, so the swell stays flat on
    // the screen.
    const auto key = [](float time, float scale, float angle) {
        return engine::AnimatorKey{time, {}, glm::vec3(0, 0, angle), glm::vec3(scale, scale, 1), {}};
    };
    // "Nudge" begins and ends at scale 1 and angle 0, the pose of "Rest", so neither change of
    // state jumps. Between them the swing fades: 1.14 at angle 8, 0.96 at -6, then 1.04 at 3.
    controller->states = {{"Rest", 0, false, "", {key(0, 1, 0)}},
                          {"Nudge", 0.6f, false, "Rest",
                           {key(0, 1, 0), key(0.15f, 1.14f, 8), key(0.3f, 0.96f, -6), key(0.45f, 1.04f, 3), key(0.6f, 1, 0)}}};
    controller->transitions = {{"Rest", "TriPlay", "Nudge"}};
    return controller;
}

// What the run and the flow below start on the interface.
void FillInterfaceHooks(GameHooks& hooks) {
    hooks.showItemTimer.Fill(RunPanels::SetPanelShowItem);
    hooks.removeItemTimers.Fill([](TypeItems kind) {
        // The panels are gathered into a local list before the first is removed, so the removals
        // do not disturb the loop.
        const std::vector<PanelShowUseItem*> panels = TimerPanelsOf(kind);
        for (PanelShowUseItem* panel : panels) panel->RemovePanel(true);
        // Tells the caller whether there was a timer of this kind, judged by the list as it stood
        // before the removals.
        return !panels.empty();
    });
    hooks.flightTimerRunning.Fill(FlightTimerRunning);
    hooks.showPointsGained.Fill(RunPanels::ShowPanelEffectAddPoint);
    hooks.allowHoverbike.Fill(RunPanels::SetAllowHoverbike);
    hooks.offerSaveMe.Fill([] {
        // A run without the interface (no dialog on the box) only counts the offer.
        auto* dialog = Modules::mesSaveMeBox ? Modules::mesSaveMeBox->GetComponent<MessageSaveMe>() : nullptr;
        if (dialog) dialog->StartShowMessage();
        else engine::services::Call("MessageSaveMe", "StartShowMessage");
    });
    hooks.showMissionsChallenge.Fill([] {
        // The page found by the test is the one used, and the service call stands in for it when
        // there is none.
        if (PageMainGame* page = MainPage()) page->ShowMissionsChallenge();
        else engine::services::Call("PageMainGame", "ShowMissionsChallenge");
    });
    hooks.takeRunOver.Fill([](engine::GameObject& pageObject) {
        // A bare intro with no page (a scene made for a test) counts the step as a service call.
        PageMainGame* page = pageObject.GetComponent<PageMainGame>();
        if (!page) return engine::services::Call("PageMainGame", "CreateButtonItemBuys");
        // The run layer is shown before its item buttons are created, and the avatar check follows
        // a second later by name.
        page->ShowRunLayer();
        page->CreateButtonItemBuys();
        page->Invoke("CheckAvatarEnemy", 1.0f);
    });
    // Wrapped in a lambda because the hook passes no arguments, while the banner call needs its
    // message type.
    hooks.showMessageBonusRoad.Fill([] { RunBanners::ShowMessageBonusRoad(TypeMessage::bonusRoad); });
    hooks.showMessageWinLose.Fill(&RunBanners::ShowMessageWinLose);
    hooks.rebuildItemButtons.Fill([] {
        // Without a page there are no buttons to rebuild, so the request is simply dropped.
        if (PageMainGame* page = MainPage()) page->ReCreateButtonItemBuys();
    });
    hooks.scheduleOnMainPage.Fill([](std::string_view method, float seconds) {
        // The method is given by name, so code below the interface can schedule page work without
        // knowing the page's type.
        if (PageMainGame* page = MainPage()) page->Invoke(method, seconds);
    });
    hooks.clickPlayGame.Fill([](bool playAudio) {
        if (PageMainGame* page = MainPage()) page->ClickPlayGame(playAudio);
    });
    hooks.stopRecording.Fill([] {
        if (PageMainGame* page = MainPage()) page->ButtonStopRecord();
    });
    hooks.showShareVideo.Fill([] {
        if (PageMainGame* page = MainPage()) page->ShowShareVideoBox();
    });
}

} // namespace

void RegisterUiComponents() {
    // Filling the hooks needs no page or dialog yet, so it can come before the component types are
    // registered.
    FillInterfaceHooks(Hooks());
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<PageMainGame>("PageMainGame");
    registry.Register<SwipeInput>("SwipeInput");
    registry.Register<MenuTapSurface>("MenuTapSurface");
    registry.Register<PlaceholderPage>("PlaceholderPage");
    registry.Register<MessageShareVideo>("MessageShareVideo");
    MessageShareVideo::AddThumbnailSprite();
    registry.Register<ButtonSounds>("ButtonSounds");
    registry.Register<CheckActiveMain>("CheckActiveMain");
    registry.Register<CallAniRandom>("CallAniRandom");
    engine::AddAnimatorController(PlayTransition());
    engine::AddAnimatorController(MenuNudge());
    engine::AddAnimatorController(RunBannerAnimation());
    // Passes the function itself, not its present result, so the direction can be asked for again
    // after the language changes.
    engine::SetLayoutDirectionSource(LanguageDirection);
}
