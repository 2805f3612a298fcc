/*
 * Shows the key bound to each action and lets the player replace it. Listen notes the action in
 * listening_ and starts a key capture; Update then polls until a key arrives or the capture ends,
 * and redraws the labels. Since listening_ tells which action is waiting, it is cleared on each
 * way out: a key, a capture given up, a reset or the panel being switched off. New bindings,
 * whether captured or default, go through Keep.
 */
#include "ui/ControlsPanel.h"

#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "ui/DialogBox.h"

namespace {

using engine::input::Action;

// Content names and caption keys, by action.
constexpr std::string_view kNames[engine::input::kActionCount] = {"Left", "Right", "Jump", "Roll", "Hoverboard", "Pause"};
// Both tables are indexed by the numeric value of Action, so their order must follow that enum;
// otherwise a row would show one action's name beside another's key.
constexpr std::string_view kCaptions[engine::input::kActionCount] = {"menuKeyLeft", "menuKeyRight", "menuKeyJump",
                                                                     "menuKeyRoll", "menuKeyHoverboard", "menuKeyPause"};

engine::Label* LabelNamed(engine::GameObject& root, const std::string& name) {
    engine::GameObject* o = root.FindDescendant(name);
    engine::Label* label = o ? o->GetComponent<engine::Label>() : nullptr;
    // A missing label only warns, and the null is stored; Relabel therefore tests the value label
    // before writing a key name to it.
    if (!label) engine::log::Warn("controls '{}': no label \"{}\"", root.name(), name);
    return label;
}

} // namespace

void ControlsPanel::Awake() {
    title_ = LabelNamed(gameObject(), "TextControlsTitle");
    reset_ = LabelNamed(gameObject(), "TextButtonControlsReset");
    for (std::size_t i = 0; i < engine::input::kActionCount; ++i) {
        captions_[i] = LabelNamed(gameObject(), "TextKey" + std::string(kNames[i]));
        values_[i] = LabelNamed(gameObject(), "ValueKey" + std::string(kNames[i]));
    }
}

std::span<const engine::NamedMethod> ControlsPanel::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&ControlsPanel::ButtonKeyLeft>("ButtonKeyLeft"),
        engine::Named<&ControlsPanel::ButtonKeyRight>("ButtonKeyRight"),
        engine::Named<&ControlsPanel::ButtonKeyJump>("ButtonKeyJump"),
        engine::Named<&ControlsPanel::ButtonKeyRoll>("ButtonKeyRoll"),
        engine::Named<&ControlsPanel::ButtonKeyHoverboard>("ButtonKeyHoverboard"),
        engine::Named<&ControlsPanel::ButtonKeyPause>("ButtonKeyPause"),
        engine::Named<&ControlsPanel::ButtonControlsReset>("ButtonControlsReset"),
        engine::Named<&ControlsPanel::ButtonControlsClose>("ButtonControlsClose"),
    };
    return methods;
}

void ControlsPanel::Open() {
    gameObject().SetActive(true);
    Relabel();
}

void ControlsPanel::Relabel() {
    dialogs::SetCaption(title_, "menuControls");
    dialogs::SetCaption(reset_, "menuResetKeys");
    const engine::input::KeyBindings& keys = engine::input::Bindings();
    for (std::size_t i = 0; i < engine::input::kActionCount; ++i) {
        dialogs::SetCaption(captions_[i], kCaptions[i]);
        if (listening_ && static_cast<std::size_t>(*listening_) == i) {
            dialogs::SetCaption(values_[i], "menuPressAKey");
        } else if (values_[i]) {
            // Key names are the keyboard's own, in a font that has them in every language.
            values_[i]->text = keys.keys[i];
            values_[i]->font = "A";
        }
    }
}

void ControlsPanel::Update() {
    if (!listening_) return;
    // There are three outcomes: a key is taken and bound, the capture is still running and the
    // wait goes on, or it ended without a key and the old binding stays.
    if (const auto key = engine::input::TakeCapturedKey()) {
        // Bind changes a copy, which takes effect only when Keep stores it.
        engine::input::KeyBindings keys = engine::input::Bindings();
        keys.Bind(*listening_, *key);
        Keep(keys);
    } else if (engine::input::CapturingKey()) {
        return;
    }
    listening_.reset();  // bound, or given up
    Relabel();
}

void ControlsPanel::OnDisable() {
    // Closing the panel during a wait ends up here, so the capture doesn't outlive the panel.
    if (listening_) engine::input::CancelKeyCapture();
    listening_.reset();
}

void ControlsPanel::Listen(Action action) {
    dialogs::PlayButtonSound();
    // Pressing another key button during a wait moves the wait to that action, and Relabel gives
    // the earlier row its key name back.
    listening_ = action;
    engine::input::StartKeyCapture();
    Relabel();
}

void ControlsPanel::ButtonControlsReset() {
    dialogs::PlayButtonSound();
    // The wait ends before the defaults are stored, so Relabel shows a key on each row and no
    // prompt.
    if (listening_) engine::input::CancelKeyCapture();
    listening_.reset();
    Keep(engine::input::KeyBindings::Defaults());
    Relabel();
}

void ControlsPanel::ButtonControlsClose() {
    dialogs::PlayButtonSound();
    gameObject().SetActive(false);
}

void ControlsPanel::Keep(const engine::input::KeyBindings& bindings) {
    // The two calls below take no argument, so the encoded bindings must be in Modules before they
    // run.
    Modules::keyBindings = bindings.Encode();
    Modules::UpdateKeyBindings();
    Modules::SaveKeyBindings();
}
