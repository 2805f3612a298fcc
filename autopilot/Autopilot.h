#pragma once
// A player of our own for headless runs. Once a frame, before the game's update, it looks at
// the game as a player sees it (the state, the dialogs and pages shown, the hero, the track
// ahead) and answers with pointer gestures through the engine's input queue, nothing else:
//   menu          a tap in the middle of the screen starts a run
//   first run     the guide's gestures in turn: left, right, up, down, double tap, head start
//   run           lane changes, jumps, rolls and hoverboards (see RunPlanner)
//   save-me       pays while the keys last, then taps beside the dialog to give up
//   later boxes   need-keys: cancel; first-play bonus: close; new best: continue;
//                 results: play again
// It keeps no game state of its own beyond what it counts for the report, and uses no
// randomness and no clock but the game loop's, so a seed and a data folder replay exactly.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "autopilot/Gestures.h"
#include "autopilot/HumanTouch.h"
#include "autopilot/RunPlanner.h"
#include "autopilot/TrackAhead.h"

namespace engine {
class Scene;
class GameObject;
} // namespace engine
class HeroController;

namespace autopilot {

// What the autopilot counted, for the headless report.
struct Tally {
    int runs = 0;              // runs that reached play from their intro
    double playSeconds = 0;    // unscaled seconds in the play state
    int coins = 0;             // coins collected over all runs
    int revivesPaid = 0;       // save-me offers paid with keys
    int offersDeclined = 0;    // save-me offers given up
    bool guideCompleted = false;
    int laneChanges = 0, jumps = 0, rolls = 0, boards = 0;
    // Per run that reached play: its length in seconds (play, balloon flights and bonus roads,
    // revivals included; not the time an offer waits), and its decisions (gestures made in the
    // run) by minute of that length.
    std::vector<double> runSeconds;
    std::vector<std::vector<int>> decisionsByMinute;
    // The normal scenes the runs were in, each with the second of play it was first seen.
    std::vector<std::pair<std::string, double>> scenesSeen;
};

class Autopilot {
public:
    // `style` makes it play like a person (see HumanTouch); `seed` is the run's seed.
    explicit Autopilot(engine::Scene& scene, Style style = {}, std::uint64_t seed = 1)
        : scene_(scene), touch_(style, seed) {}

    // Decides and pushes this frame's pointer events; call before the game's update.
    void Frame();
    const Tally& tally() const { return tally_; }
    // Adds the tally to a report as the object "autopilot".
    void WriteReport(nlohmann::json& report) const;

private:
    void Count(double delta);
    void PlayRun(HeroController& hero, double now);
    void Make(Action action, double at);
    void NoteScene(const engine::GameObject* camera);
    void PlayGuide(HeroController& hero, double now);
    void AnswerScreens(double now);
    // Taps the first usable button under `root` whose click method is one of `methods` (any
    // button when the list is empty); false when there is none.
    bool Press(const engine::GameObject* root, std::initializer_list<std::string_view> methods, double now);
    // Taps a part of `root`'s button calling `method` that no other button covers.
    bool PressBeside(const engine::GameObject* root, std::string_view method, double now);
    // A screen shown long enough to be read (its opening clip has played).
    bool Settled(const engine::GameObject* screen, double now);

    engine::Scene& scene_;
    Gestures finger_;
    TrackReader reader_;
    HumanTouch touch_;
    const engine::GameObject* lastCamera_ = nullptr;
    HeroTiming timing_;
    float timingSpeed_ = -1;  // world speed the timing was worked out for
    double rollStarted_ = -1;  // when the roll under way began (-1: not rolling)
    double nextScreenTap_ = 0;
    double nextGuideGesture_ = 0;
    const engine::GameObject* shownScreen_ = nullptr;
    double shownSince_ = 0;
    bool answeredOffer_ = false;
    int lastStatus_ = -1;
    bool guideSeen_ = false;
    int runCoins_ = 0;
    Tally tally_;
};

} // namespace autopilot
