#pragma once
// Pauses the game while its window has no focus by setting the time scale to 0, and gives the
// time scale back when the focus returns, unless the game changed it in between (its own
// pause dialog, say), in which case the game's value stands.
namespace engine::window {

class FocusPause {
public:
    void FocusLost();
    void FocusGained();

private:
    bool paused_ = false;
    float saved_ = 1;
};

} // namespace engine::window
