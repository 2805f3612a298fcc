#pragma once
// The timer panel of a power-up in force, in the run's panel columns (containMesItems). It
// counts the power-up's duration in physics steps and drains its "RunTime" bar; when the time
// is up it closes (trigger "TriClose", gone 0.3 s later) and ends the power-up on the hero.
// The timers of the jetpack and the hoverbike always count; every other timer stands still
// outside play and while the hero flies (jetpack, trampoline, hoverbike). The panels are 2D
// bodies of their column: when one goes, those above it in the column drop into its row.
#include <vector>

#include "core/ModulesTypes.h"
#include "core/StatusGame.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

class PanelShowUseItem : public engine::Component {
public:
    int numberSlot = 0;  // even slots form the left column, odd the right; row = slot / 2
    TypeItems codeItemNow = TypeItems::coin;
    FloatPair timeUseItem{0, 0};  // seconds, shortest and longest
    int totalTime = 0;            // the drawn duration in physics steps
    int runTimeCool = 0;          // physics steps counted so far
    bool handleContent = true;    // closing also ends the power-up on the hero
    float stackHeight = 60;       // the panel's height in its column (reference pixels)
    engine::Image* imgProgressBar = nullptr;  // the child "RunTime"

    void Configure(engine::Params& params) override;
    void Start() override;
    void FixedUpdate() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Restarts the timer with a new range: a whole number of seconds drawn in it (halves to
    // even). A panel that was closing stays open (its power-up was taken again).
    void ResetTime(FloatPair newTime);
    // Ends the panel at the next physics step; handleContentInput says whether that also ends
    // its power-up.
    void RemovePanel(bool handleContentInput);
    // The timer has run out or the panel was told to go.
    bool IsEnding() const { return ending_; }
    // Scheduled by name at the end of the closing.
    void DestroyPanel();

private:
    void SetClosePanel();
    bool ending_ = false;
    bool closing_ = false;
};

// The live timer panels under containMesItems (of one kind), in child order.
std::vector<PanelShowUseItem*> TimerPanels();
std::vector<PanelShowUseItem*> TimerPanelsOf(TypeItems kind);
// A jetpack or hoverbike timer is still counting: the hero hangs at the flight height.
bool FlightTimerRunning();
