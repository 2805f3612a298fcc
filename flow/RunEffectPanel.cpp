/*
 * Drives a full-screen fade through animator triggers and builds the controller that plays it.
 * Opening at the start ends with the object destroyed on a timer, while closing only fires its
 * trigger and leaves the object in place.
 */
#include "flow/RunEffectPanel.h"

#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/scene/Scene.h"

void RunEffectPanel::Configure(engine::Params& p) {
    p.ReadOptional("startOpen", startOpen);
    p.ReadOptional("timeRun", timeRun);
}

std::span<const engine::NamedMethod> RunEffectPanel::NamedMethods() const {
    // Static because the returned span points into this array and must stay valid after the call.
    static const engine::NamedMethod methods[] = {
        engine::Named<&RunEffectPanel::CallClose>("CallClose"),
        engine::Named<&RunEffectPanel::DestroyMe>("DestroyMe"),
    };
    return methods;
}

void RunEffectPanel::Start() {
    if (!startOpen) return;
    slots::FireTrigger(&gameObject(), "TriOpen");
    // With the default 1.1 s the one-second "Opening" fade ends before the object goes; a timeRun
    // below 1 would cut it short.
    Invoke("DestroyMe", timeRun);
}

void RunEffectPanel::CallClose() { slots::FireTrigger(&gameObject(), "TriClose"); }

void RunEffectPanel::DestroyMe() { scene().Destroy(&gameObject()); }

std::shared_ptr<const engine::AnimatorController> ScreenCurtain() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto opacity = [](float time, float value) { return engine::AnimatorKey{time, {}, {}, {}, value}; };
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "ScreenCurtain";
        c->initial = "Clear";
        c->states = {
            {"Clear", 0, false, "", {opacity(0, 0)}},
            {"Opening", 1, false, "Clear", {opacity(0, 1), opacity(1, 0)}},
            {"Closing", 1, false, "Covered", {opacity(0, 0), opacity(1, 1)}},
            {"Covered", 0, false, "", {opacity(0, 1)}},
        };
        // "Opening" begins at opacity 1, so "TriOpen" fired in the initial "Clear" state covers
        // the screen at once and then lifts.
        c->transitions = {{"", "TriOpen", "Opening"}, {"", "TriClose", "Closing"}};
        return c;
    }();
    return controller;
}
