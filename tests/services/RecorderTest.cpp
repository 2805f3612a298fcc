/*
 * Drives the one process-wide Recorder against a scripted recording backend and checks it from
 * both sides: the result and flag the recorder gives, and the state, counters and metadata the
 * backend ends up with. As the recorder outlives every test, the fixture resets the game state,
 * installs a ready backend and subscribes the recorder again before each one.
 */
#include <gtest/gtest.h>

#include "core/GameHooks.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/record/Recording.h"
#include "services/Recorder.h"

namespace {

using State = engine::record::ScriptedBackend::State;

struct RecorderTest : ::testing::Test {
    engine::record::ScriptedBackend* backend = nullptr;
    Recorder& recorder = Recorder::Instance();
    int sharingScreens = 0;

    void Use(bool ready) {
        // The pointer is renewed with every switch, so the expectations read the backend that is
        // now installed.
        backend = &engine::record::UseScripted(ready);
        recorder.Subscribe();
    }
    void SetUp() override {
        Modules::Reset();
        Use(true);
        Hooks().showShareVideo.Fill([this] { ++sharingScreens; });
    }
    void TearDown() override {
        // The hook's function holds this fixture's address, so it is emptied before the fixture is
        // destroyed.
        Hooks().showShareVideo.Fill(nullptr);
        engine::record::UseScripted(false);
    }
};

TEST_F(RecorderTest, BeforeReadinessEveryOperationIsRefusedAndNothingHappens) {
    // Replaces the ready backend that SetUp has already installed.
    Use(false);
    EXPECT_FALSE(recorder.isEnable);
    EXPECT_FALSE(recorder.StartRecord());
    EXPECT_FALSE(recorder.PauseRecord());
    EXPECT_FALSE(recorder.ResumeRecord());
    EXPECT_FALSE(recorder.StopRecord());
    EXPECT_FALSE(recorder.ShareRecord());
    EXPECT_FALSE(recorder.TakeThumbnail());
    EXPECT_FALSE(recorder.PlayRecord());
    EXPECT_EQ(backend->state, State::Idle);
    EXPECT_FALSE(recorder.isAvailableVideo);
    EXPECT_EQ(backend->thumbnails + backend->plays + sharingScreens, 0);
    EXPECT_TRUE(backend->metadata.empty());
}

TEST_F(RecorderTest, EachOperationNeedsTheStateItActsOn) {
    EXPECT_FALSE(recorder.PauseRecord()) << "not recording";
    EXPECT_FALSE(recorder.ResumeRecord()) << "not paused";
    EXPECT_FALSE(recorder.StopRecord()) << "nothing to stop";
    ASSERT_TRUE(recorder.StartRecord());
    EXPECT_FALSE(recorder.ResumeRecord()) << "recording, not paused";
    ASSERT_TRUE(recorder.PauseRecord());
    EXPECT_FALSE(recorder.PauseRecord()) << "already paused";
    ASSERT_TRUE(recorder.ResumeRecord());
    EXPECT_EQ(backend->state, State::Recording);
    // Paused again so that the stop below starts from the paused state.
    ASSERT_TRUE(recorder.PauseRecord());
    EXPECT_TRUE(recorder.StopRecord()) << "a paused recording stops too";
    EXPECT_EQ(backend->state, State::Idle);
}

TEST_F(RecorderTest, TheVideoIsThereToShareFromTheStartUntilAnUploadCompletes) {
    EXPECT_FALSE(recorder.isAvailableVideo);
    recorder.StartRecord();
    EXPECT_TRUE(recorder.isAvailableVideo);
    recorder.StopRecord();
    EXPECT_TRUE(recorder.isAvailableVideo) << "stopping keeps it";
    // The flag falls on the backend's upload report, not on a recorder call.
    engine::record::ReportUploadCompleted("v1");
    EXPECT_FALSE(recorder.isAvailableVideo);
}

TEST_F(RecorderTest, SharingTagsTheVideoWithTheGamesNameAndTheScoreAndOpensTheDialog) {
    Modules::totalScore = 4321;
    Modules::indexLanguage = 7;
    recorder.StartRecord();
    // Called while still recording, with no StopRecord first: sharing itself has to bring the
    // backend to Idle.
    ASSERT_TRUE(recorder.ShareRecord());
    EXPECT_EQ(backend->state, State::Idle) << "the video is finished before it is shared";
    EXPECT_EQ(backend->metadata["name"], languages::TextIn("notifiTitle", 7));
    EXPECT_EQ(backend->metadata["score"], "4321");
    EXPECT_EQ(sharingScreens, 1);
    EXPECT_TRUE(recorder.TakeThumbnail());
    EXPECT_TRUE(recorder.PlayRecord());
    EXPECT_EQ(backend->thumbnails, 1);
    EXPECT_EQ(backend->plays, 1);
}

} // namespace
