#pragma once
// The run's panels the game state makes: the power-up timer panels in their two columns,
// the floating "+N" figures, and the head-start button's lock. The run starts them through
// its hooks (core/GameHooks.h), which RegisterRunPanelHooks fills.
#include <glm/vec3.hpp>

#include "core/Modules.h"

struct RunPanels : Modules {
    // Opens the timer panel of a power-up that starts, or restarts the one already shown.
    static void SetPanelShowItem(TypeItems codeItem, const SpriteName& icon);
    // A floating "+N" under parent at location, gone after timeDestroy seconds.
    static void ShowPanelEffectAddPoint(int pointAdd, glm::vec3 location, engine::GameObject* parent,
                                        float timeDestroy);
    // Allows or locks the head start; the head-start button shows its lock while locked.
    static void SetAllowHoverbike(bool valueSet);
};
