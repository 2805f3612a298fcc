#pragma once
// Calls that go up the folders' order. A lower folder sometimes has to start something an
// upper one owns (the hero crashes in run/, so flow/ ends the run; a power-up starts in
// run/, so ui/ shows its timer panel). The lower folder calls the hook; the upper folder
// fills it when it registers its components, and app/ registers every folder at start-up.
//
// An empty hook does nothing: a test that builds only the lower folders' objects runs
// without the upper ones. The game's start-up checks that every hook is filled
// (UnfilledHooks), so a forgotten registration stops the game instead of going quiet.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "core/ModulesTypes.h"
#include "core/StatusGame.h"

template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
public:
    void Fill(std::function<R(Args...)> call) { call_ = std::move(call); }
    bool filled() const { return static_cast<bool>(call_); }
    R operator()(Args... args) const {
        if (call_) return call_(std::forward<Args>(args)...);
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    std::function<R(Args...)> call_;
};

// Each hook: its signature, its name, and what it means.
#define GAME_HOOKS(HOOK)                                                                      \
    /* filled by flow/ */                                                                     \
    HOOK(void(), handleGameOver)          /* the run has ended: pages, saving, ad pacing */   \
    /* filled by progression/ */                                                              \
    HOOK(void(), collectMissionItem)      /* the hero took a mission item */                  \
    HOOK(void(const std::string&, int), collectLetter) /* a letter, laid for this position */ \
    HOOK(void(int, int), payBonus)        /* a reward of a bonus kind, shown on its panel */  \
    /* filled by ui/ */                                                                       \
    HOOK(void(), rebuildItemButtons)      /* the in-run item buttons, after a reward */       \
    HOOK(void(std::string_view, float), scheduleOnMainPage) /* a named call, after seconds */ \
    HOOK(void(TypeItems, const SpriteName&), showItemTimer) /* a power-up's timer panel */    \
    HOOK(bool(TypeItems), removeItemTimers)  /* its timer panels close; false: none shown */     \
    HOOK(bool(), flightTimerRunning)      /* a jetpack's or hoverbike's timer still runs */   \
    HOOK(void(int, glm::vec3, engine::GameObject*, float), showPointsGained) /* "+N" */       \
    HOOK(void(engine::GameObject*, float), countUp) /* a label counts up (app/) */ \
    HOOK(void(bool), allowHoverbike)      /* the head start allowed or locked */              \
    HOOK(void(), offerSaveMe)             /* a crash with a revival possible */               \
    HOOK(void(), showMissionsChallenge)   /* the run's mission and challenge banners */       \
    HOOK(void(engine::GameObject&), takeRunOver) /* intro over: the page shows the run */   \
    HOOK(void(), showMessageBonusRoad)    /* the bonus road's banner */                       \
    HOOK(void(bool), clickPlayGame)       /* a run starts from the menu (sound or not) */     \
    HOOK(void(TypeMessage, const std::string&, int), showMessageWinLose) /* race banner */   \
    HOOK(void(), showShareVideo)          /* the recorded video's sharing dialog */           \
    HOOK(void(), stopRecording)           /* the run ends: the main page stops recording */   \
    /* filled by race/ */                                                                     \
    HOOK(void(), cancelRoom)              /* leave the race room (in a race: this one lost) */ \
    HOOK(void(), resetRoom)               /* end the race view and clear the room state */

struct GameHooks {
#define GAME_HOOK_FIELD(signature, name) Hook<signature> name;
    GAME_HOOKS(GAME_HOOK_FIELD)
#undef GAME_HOOK_FIELD
};

// The process's hooks.
GameHooks& Hooks();
// The names of the hooks nobody has filled.
std::vector<std::string_view> UnfilledHooks();
