/*
 * Remembers the running time scale at the first loss of focus, so a repeated loss cannot overwrite
 * it with 0.
 */
#include "engine/window/FocusPause.h"

#include "engine/base/Time.h"

namespace engine::window {

void FocusPause::FocusLost() {
    if (paused_) return;
    saved_ = Time().timeScale;
    Time().timeScale = 0;
    paused_ = true;
}

void FocusPause::FocusGained() {
    if (!paused_) return;
    if (Time().timeScale == 0) Time().timeScale = saved_;
    paused_ = false;
}

} // namespace engine::window
