/*
 * Builds the one hook table on first use and expands GAME_HOOKS into a check per hook.
 */
#include "core/GameHooks.h"

GameHooks& Hooks() {
    static GameHooks hooks;
    return hooks;
}

std::vector<std::string_view> UnfilledHooks() {
    std::vector<std::string_view> unfilled;
#define GAME_HOOK_CHECK(signature, name) \
    if (!Hooks().name.filled()) unfilled.push_back(#name);
    GAME_HOOKS(GAME_HOOK_CHECK)
#undef GAME_HOOK_CHECK
    return unfilled;
}
