#pragma once
// The settings' controls panel: the run's six actions with the key each is bound to. A press
// on a key's button waits for the next key ("PRESS A KEY"; Escape or a pad button gives up),
// binds it (an action that had that key takes the old one) and saves the keys at once; the
// reset brings back the default keys. The labels follow the current language.
//
// In a template, on the panel: { "type": "ControlsPanel" }, with descendant Labels
// "TextControlsTitle", "TextButtonControlsReset", and per action (Left, Right, Jump, Roll,
// Hoverboard, Pause) "TextKey<Action>" and "ValueKey<Action>" on a button "ButtonKey<Action>".
#include <array>
#include <optional>

#include "engine/input/Controls.h"
#include "engine/scene/Component.h"

namespace engine {
class Label;
}

class ControlsPanel : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Shows the panel with every label current.
    void Open();
    void Relabel();
    void ButtonKeyLeft() { Listen(engine::input::Action::Left); }
    void ButtonKeyRight() { Listen(engine::input::Action::Right); }
    void ButtonKeyJump() { Listen(engine::input::Action::Jump); }
    void ButtonKeyRoll() { Listen(engine::input::Action::Roll); }
    void ButtonKeyHoverboard() { Listen(engine::input::Action::Hoverboard); }
    void ButtonKeyPause() { Listen(engine::input::Action::Pause); }
    void ButtonControlsReset();
    void ButtonControlsClose();
    // The action waiting for its key, if any.
    std::optional<engine::input::Action> listening() const { return listening_; }

private:
    void Listen(engine::input::Action action);
    // Keeps and saves the keys.
    static void Keep(const engine::input::KeyBindings& bindings);

    engine::Label* title_ = nullptr;
    engine::Label* reset_ = nullptr;
    std::array<engine::Label*, engine::input::kActionCount> captions_{}, values_{};
    std::optional<engine::input::Action> listening_;
};
