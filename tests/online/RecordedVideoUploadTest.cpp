// The recorder's upload of the last video through the real web client to a real
// score-server process: progress while it goes, the upload-completed event with the id the
// server stored it under, and a failure that keeps the video to share and can be retried.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "core/Modules.h"
#include "engine/record/Recording.h"
#include "engine/web/WebBackend.h"
#include "server/score/ScoreServerProcess.h"
#include "services/Recorder.h"
#include "tests/support/TempPath.h"

namespace {

using Upload = Recorder::Upload;

// Member order matters here. The folder comes first because the database, the stored videos and
// the log all lie in it, and the server is declared after it, so the process is destroyed before
// its folder. The constructor can read the server's port since all members are built before its
// body runs.
struct RecordedVideoUploadTest : testing::Test {
    testsupport::TempFolder folder{"video-upload"};
    std::filesystem::path stored = folder.path() / "stored";
    score::ScoreServerProcess server{{"--db", (folder.path() / "scores.db").string(), "--videos", stored.string(),
                                      "--address-limit", "0", "--upload-limit", "0"},
                                     (folder.path() / "server.log").string()};
    engine::record::ScriptedBackend& backend = engine::record::UseScripted(true);
    Recorder& recorder = Recorder::Instance();
    std::vector<std::string> completed;

    RecordedVideoUploadTest() {
        engine::web::UseBackend(nullptr);
        Modules::Reset();
        Modules::SetServiceAddresses("http://127.0.0.1:" + std::to_string(server.Port()), "http://127.0.0.1:1");
        recorder.Subscribe();
        // Hears the event as the recorder does, after it.
        engine::record::Subscribe({[this](bool enabled) { recorder.OnReadyForRecording(enabled); },
                                   [this](const std::string& id) {
                                       // The recorder is told first, so its own state is already
                                       // up to date when an id turns up in the list the tests
                                       // read.
                                       recorder.OnUploadCompleted(id);
                                       completed.push_back(id);
                                   }});
    }
    // This body runs before any member is destroyed, so the web transport and its open connections
    // are gone before the server process is stopped. The recorder then subscribes again, because
    // the constructor's handlers capture this fixture and must not be called once it is gone.
    ~RecordedVideoUploadTest() override {
        engine::web::UseBackend(nullptr);
        engine::record::UseScripted(false);
        recorder.Subscribe();
    }

    // A recorded video on disk: a WebM header, then `size` bytes in all.
    std::string Record(std::size_t size, std::string header = std::string("\x1A\x45\xDF\xA3", 4)) {
        std::string bytes = header;
        // Bytes step by 7 or 8, so neighbours differ: index 4 gives 124 >> 2 = 31 and index 5
        // gives 155 >> 2 = 38. A header longer than the size is written whole.
        for (std::size_t i = bytes.size(); i < size; ++i) bytes += static_cast<char>(i * 31 >> 2);
        backend.lastVideo = folder.path() / "run.webm";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the recorder takes it as its last video.
        std::ofstream(backend.lastVideo, std::ios::binary) << bytes;
        recorder.StartRecord();
        recorder.StopRecord();
        return bytes;
    }
    // Polls the web client as the game loop would until the upload ends; the largest share of
    // it seen while it was going.
    double Finish() {
        // Keeps the largest value because progress is sampled after each poll and may be reset
        // when the upload ends. After 20 seconds the loop gives up with the state still sending,
        // which the caller's check of the state then reports.
        double seen = 0;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (recorder.UploadState() == Upload::sending && std::chrono::steady_clock::now() < end) {
            engine::web::Poll();
            seen = std::max(seen, recorder.UploadProgress());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return seen;
    }
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(RecordedVideoUploadTest, TheLastVideoGoesUpWithProgressAndFiresUploadCompleted) {
    // 24 << 20 is 25165824 bytes, large enough to be seen under way between polls; a tiny video
    // could be through before any share of it was sampled.
    const std::string bytes = Record(24 << 20);
    ASSERT_TRUE(recorder.isAvailableVideo);
    ASSERT_TRUE(recorder.UploadRecord());
    EXPECT_EQ(recorder.UploadState(), Upload::sending);
    EXPECT_FALSE(recorder.UploadRecord()) << "one upload at a time";
    const double seen = Finish();
    ASSERT_EQ(recorder.UploadState(), Upload::done) << server.Log();
    EXPECT_GT(seen, 0.0) << "progress is reported while the video goes";
    EXPECT_LE(seen, 1.0);
    ASSERT_EQ(completed.size(), 1u);
    EXPECT_EQ(ReadFile(stored / (completed[0] + ".webm")), bytes) << "the event carries the stored video's id";
    EXPECT_FALSE(recorder.isAvailableVideo) << "the share button goes quiet once the video is up";
}

TEST_F(RecordedVideoUploadTest, AFailedUploadKeepsTheVideoToShareAndCanBeRetried) {
    // The text replaces the WebM header, so the server is reached and turns the content down. The
    // next attempt has a valid header but no server, which covers the other way to fail.
    Record(4096, "not a video");
    ASSERT_TRUE(recorder.UploadRecord());
    Finish();
    EXPECT_EQ(recorder.UploadState(), Upload::failed) << "the server refused it";
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(recorder.isAvailableVideo);

    Record(4096);
    Modules::SetServiceAddresses("http://127.0.0.1:1", "http://127.0.0.1:1");
    ASSERT_TRUE(recorder.UploadRecord()) << "a failed upload can be tried again";
    Finish();
    EXPECT_EQ(recorder.UploadState(), Upload::failed) << "no server there";

    Modules::SetServiceAddresses("http://127.0.0.1:" + std::to_string(server.Port()), "http://127.0.0.1:1");
    // Nothing is recorded in between, so this sends the same video that just failed. The one id
    // expected below is this upload's, as neither failure added any.
    ASSERT_TRUE(recorder.UploadRecord());
    Finish();
    EXPECT_EQ(recorder.UploadState(), Upload::done);
    EXPECT_EQ(completed.size(), 1u);
}

TEST_F(RecordedVideoUploadTest, NothingIsSentWithoutAVideoOrWhenRecordingIsOff) {
    EXPECT_FALSE(recorder.UploadRecord()) << "no video yet";
    Record(4096);
    // A video exists by now, so the refusal can only come from recording being off.
    recorder.OnReadyForRecording(false);
    EXPECT_FALSE(recorder.UploadRecord()) << "recording is off";
    EXPECT_EQ(engine::web::InFlight(), 0u);
    EXPECT_EQ(recorder.UploadState(), Upload::none);
}

TEST_F(RecordedVideoUploadTest, AVideoRecordedWhileTheLastOneGoesUpIsNotMarkedUploaded) {
    Record(4 << 20);
    ASSERT_TRUE(recorder.UploadRecord());
    // The next run records another video before the first one is through.
    backend.lastVideo = folder.path() / "next.webm";
    // The second video is just the four header bytes, and replaces the first before anything has
    // polled the web client.
    std::ofstream(backend.lastVideo, std::ios::binary) << std::string("\x1A\x45\xDF\xA3", 4);
    recorder.StartRecord();
    recorder.StopRecord();
    Finish();
    // The state speaks of the latest video, so the end of the first upload must not turn it to
    // done.
    EXPECT_EQ(recorder.UploadState(), Upload::none) << "the new video has not been uploaded";
    EXPECT_TRUE(recorder.isAvailableVideo) << "and can still be shared";
    EXPECT_TRUE(completed.empty());
    ASSERT_TRUE(recorder.UploadRecord()) << "it goes up in its turn";
    Finish();
    EXPECT_EQ(recorder.UploadState(), Upload::done);
    EXPECT_EQ(completed.size(), 1u);
}

} // namespace
