/*
 * Runs the countdown that lifts a pause. StartCount places the number and passes Begin the
 * starting value and the dialog's root. Each UpdateValueCount call then lowers the number, and the
 * last one lifts the pause, closes that root and hides the number. CountNumber builds the clip
 * whose "Step" entries drive those calls.
 */
#include "ui/MessageCountTime.h"

#include <string>

#include "core/LocalTexts.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/widgets/Widgets.h"
#include "ui/DialogBox.h"

// ---- UpdateCountTime ----

void UpdateCountTime::Awake() { Show(); }

std::span<const engine::NamedMethod> UpdateCountTime::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&UpdateCountTime::UpdateValueCount>("UpdateValueCount"),
    };
    return methods;
}

void UpdateCountTime::Begin(int from, engine::GameObject* parent) {
    // Set before the object is activated, because activation can run Awake, which already writes
    // this number.
    timeBegin = from;
    parentMe = parent;
    gameObject().SetActive(true);
    Show();
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->Play("Show");
}

void UpdateCountTime::UpdateValueCount() {
    timeBegin -= 1;
    // From 3, the first two calls show 2 and 1; the third reaches 0, which is never drawn and ends
    // the count.
    if (timeBegin > 0) {
        Show();
        return;
    }
    dialogs::SetPaused(*this, false);
    dialogs::CloseDialog(parentMe);
    gameObject().SetActive(false);
}

void UpdateCountTime::Show() {
    if (!bound_) {
        text_ = gameObject().GetComponentInChildren<engine::Label>(true);
        bound_ = true;
    }
    if (text_) text_->text = std::to_string(timeBegin);
}

// ---- MessageTimeCount ----

void MessageTimeCount::Configure(engine::Params& p) {
    p.ReadOptional("numberBegin", numberBegin);
    p.ReadOptional("pointShow", pointShow);
}

void MessageTimeCount::Awake() { Bind(); }

void MessageTimeCount::Bind() {
    // Awake and StartCount both come here, in either order; the flag keeps the search and its
    // error message to one time.
    if (bound_) return;
    bound_ = true;
    if (engine::GameObject* text = gameObject().FindDescendant("TextStartIn")) textStartIn = text->GetComponent<engine::Label>();
    if (engine::GameObject* effect = gameObject().FindDescendant("NumberEffect"))
        effectTimeShow = effect->GetComponent<UpdateCountTime>();
    if (!effectTimeShow) engine::log::Error("countdown '{}': no child \"NumberEffect\" with an UpdateCountTime", gameObject().name());
}

void MessageTimeCount::StartCount() {
    Bind();
    if (textStartIn) {
        textStartIn->text = languages::LocalText("playStartIn");
        textStartIn->font = languages::LocalFont('A');
    }
    if (!effectTimeShow) {
        // Nothing can count: the game must not stay frozen.
        dialogs::SetPaused(*this, false);
        dialogs::CloseDialog(&gameObject());
        return;
    }
    engine::GameObject& effect = effectTimeShow->gameObject();
    effect.SetLocalPosition(pointShow);
    effect.SetLocalEulerAngles({0, 0, 0});
    effectTimeShow->Begin(numberBegin, &gameObject());
}

// Built at the first call and shared by every later caller, hence const.
std::shared_ptr<const engine::AnimatorController> CountNumber() {
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        // Each number pops in large and settles, then fades a little before the next.
        auto key = [](float time, float scale, float opacity) {
            return engine::AnimatorKey{time, {}, {}, glm::vec3(scale, scale, 1), opacity};
        };
        // The number starts unseen at 1.6 times its size, dips to 0.92 at 0.15 s, rests at full
        // size from 0.25 s to 0.8 s, then shrinks to 0.85 and fades to 0.3 by 1 s.
        const std::vector<engine::AnimatorKey> pop = {key(0, 1.6f, 0), key(0.15f, 0.92f, 1), key(0.25f, 1, 1),
                                                      key(0.8f, 1, 1), key(1, 0.85f, 0.3f)};
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "CountNumber";
        c->initial = "Show";
        // "Show" leads to "Step", and "Step" to itself. The first number thus stays for a whole
        // clip before the first "Step" entry lowers it.
        c->states = {{"Show", 1, false, "Step", pop}, {"Step", 1, false, "Step", pop}};
        return c;
    }();
    return controller;
}
