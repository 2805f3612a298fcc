/*
 * Checks calls scheduled by method name on a component: delayed, repeating, cancelled and
 * re-scheduled from inside a call. Each test schedules on a Scheduler, advances the loop by frames
 * of 1/60 s, and then reads the log of names and game times the methods left. Due times follow
 * scaled game time, so they are met to the nearest later frame and stand still while the time
 * scale is 0.
 */
#include <string>
#include <vector>

#include "engine/LoopFixture.h"
#include "engine/scene/GameObject.h"

namespace {

using enginetest::LoopTest;

struct Scheduler : engine::Component {
    std::vector<std::pair<std::string, double>> calls;
    int rescheduleCount = 0;
    void Ping() { calls.emplace_back("Ping", engine::Time().time); }
    void Pong() { calls.emplace_back("Pong", engine::Time().time); }
    // Re-schedules itself from inside the call, as waiting-for-a-condition code does.
    void Again() {
        calls.emplace_back("Again", engine::Time().time);
        // The count rises before the test, so calls one and two re-schedule and the third ends the
        // chain.
        if (++rescheduleCount < 3) Invoke("Again", 0.5f);
    }
    std::span<const engine::NamedMethod> NamedMethods() const override {
        // Static, because the returned span only points at the table and must stay valid after the
        // return. A method has to be listed here to be found by its name.
        static const engine::NamedMethod methods[] = {
            engine::Named<&Scheduler::Ping>("Ping"),
            engine::Named<&Scheduler::Pong>("Pong"),
            engine::Named<&Scheduler::Again>("Again"),
        };
        return methods;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& c : calls) n += c.first == name;
        return n;
    }
};

class InvokeTest : public LoopTest {
protected:
    // Initialised after the base class, so the scene already exists. The pointer does not own the
    // component and dangles once its object is destroyed.
    Scheduler* s = scene.CreateObject("scheduler")->AddComponent<Scheduler>();
};

TEST_F(InvokeTest, DelayedCallRunsInTheFirstFrameAtOrAfterItsTime) {
    s->Invoke("Ping", 0.1f);
    EXPECT_TRUE(s->IsInvoking("Ping"));
    RunFrames(5);  // 0.083 s
    EXPECT_EQ(s->Count("Ping"), 0);
    RunFrames(1);  // 0.1 s
    ASSERT_EQ(s->Count("Ping"), 1);
    EXPECT_NEAR(s->calls[0].second, 0.1, 1e-6);
    EXPECT_FALSE(s->IsInvoking("Ping"));
    RunFrames(60);
    EXPECT_EQ(s->Count("Ping"), 1);
}

TEST_F(InvokeTest, RepeatingCallKeepsItsRateUntilCancelledByName) {
    s->InvokeRepeating("Ping", 0.5f, 0.25f);
    s->InvokeRepeating("Pong", 0.5f, 0.25f);
    RunFrames(60);  // calls at 0.5, 0.75, 1.0
    EXPECT_EQ(s->Count("Ping"), 3);
    s->CancelInvoke("Ping");
    EXPECT_FALSE(s->IsInvoking("Ping"));
    EXPECT_TRUE(s->IsInvoking("Pong"));
    RunFrames(60);
    EXPECT_EQ(s->Count("Ping"), 3);
    // From 0.5 s to 2.0 s in steps of 0.25 s makes seven calls, so cancelling Ping left Pong's
    // rhythm alone.
    EXPECT_EQ(s->Count("Pong"), 7);
}

TEST_F(InvokeTest, CancelWithoutANameStopsEveryCall) {
    s->Invoke("Ping", 0.2f);
    s->InvokeRepeating("Pong", 0.1f, 0.1f);
    EXPECT_TRUE(s->IsInvoking());
    s->CancelInvoke();
    EXPECT_FALSE(s->IsInvoking());
    RunFrames(60);
    EXPECT_TRUE(s->calls.empty());
}

TEST_F(InvokeTest, ACallMayScheduleItselfAgain) {
    s->Invoke("Again", 0.5f);
    RunFrames(120);
    ASSERT_EQ(s->Count("Again"), 3);
    EXPECT_NEAR(s->calls[0].second, 0.5, 1e-6);
    // Each new delay counts from the frame the last call ran in, so lateness can add up by one
    // frame per step; the tolerance grows with it.
    EXPECT_NEAR(s->calls[1].second, 1.0, 1.0 / 60);
    EXPECT_NEAR(s->calls[2].second, 1.5, 2.0 / 60);
}

TEST_F(InvokeTest, CallsFreezeWithTheTimeScaleAndStopWithTheirComponent) {
    s->Invoke("Ping", 0.1f);
    engine::Time().timeScale = 0;
    RunFrames(60);
    EXPECT_EQ(s->Count("Ping"), 0);
    engine::Time().timeScale = 1;
    // Six frames are the full 0.1 s: the sixty frozen ones counted for nothing.
    RunFrames(6);
    EXPECT_EQ(s->Count("Ping"), 1);

    s->InvokeRepeating("Pong", 0.1f, 0.1f);
    scene.Destroy(&s->gameObject());
    // From here s must not be read, so the check is just that the frames run without a crash.
    RunFrames(60);  // the component is gone; nothing may call into it
    SUCCEED();
}

TEST_F(InvokeTest, AMisspeltNameStopsTheGame) {
    // The death test runs the statement in a child process and matches the message on its stderr,
    // so the test program itself carries on.
    EXPECT_DEATH(s->Invoke("Pnig", 1.0f), "no method named 'Pnig'");
}

} // namespace
