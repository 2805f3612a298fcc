#pragma once
// The privacy consent: the player's decision is the plain integer "IsOpened" in the store
// (1 accepted, 0 withdrawn, absent until the first decision, read as 0). The buttons of the
// consent and withdrawal screens call these by name (TapButton).
#include <span>

#include "engine/scene/Component.h"

namespace consent {
// Stores the withdrawal ("IsOpened" = 0, flushed at once) and loads `scene` (scene_flow's
// numbers): the gate, which asks again, or the withdrawal screen.
void Withdraw(int scene);
} // namespace consent

// The gate, at its first frame: the loading screen when the notice was accepted, else the
// consent screen. It also takes the device's language, so the screens before the game
// scene speak it.
class TestScene : public engine::Component {
public:
    void Start() override;
};

// The consent screen. With the session's instruction to accept for the player, it accepts
// at its first frame.
class GPDR : public engine::Component {
public:
    void Start() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;
    // Accept: stores 1 and goes on to the loading screen.
    void SceneAccepted();
    // Refuse: the game quits.
    void ExitDenied();
};

// Withdraws the consent and returns to the gate, which shows the consent screen again.
class RetourToGDPR : public engine::Component {
public:
    std::span<const engine::NamedMethod> NamedMethods() const override;
    void WithdrawConsent();
};

// Withdraws the consent and shows the withdrawal screen.
class WithdrawCanceled : public engine::Component {
public:
    std::span<const engine::NamedMethod> NamedMethods() const override;
    void WithdrawPrivacy();
};

// Opens the privacy policy in the desktop's browser.
class LinkPagePrivacy : public engine::Component {
public:
    std::span<const engine::NamedMethod> NamedMethods() const override;
    void UrlButton();
};

class QuitGame : public engine::Component {
public:
    std::span<const engine::NamedMethod> NamedMethods() const override;
    void QuiterGame();
};
