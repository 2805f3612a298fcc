/*
 * Records solid-colour frames from an off-screen GL target and checks the resulting video by
 * reading it back with libavformat. Frames draws and hands over images on a virtual clock, so
 * video time does not depend on how fast the machine runs. The recorder is started, fed and
 * stopped, and only then is LastVideo opened, because ReadBack needs a finished file. Frames are
 * drawn at 60 a second and recorded at 30, so the expected counts are half of those drawn.
 */
#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}
#include <epoxy/gl.h>

#include <cmath>

#include "engine/record/Recording.h"
#include "engine/text/Bitmap.h"
#include "engine/window/OffscreenTarget.h"
#include "tests/support/TempPath.h"

namespace {

constexpr int kWidth = 160, kHeight = 120;
constexpr double kFrame = 1.0 / 60.0;

// What libavformat reads back from a video file.
struct VideoFacts {
    // Stays false if the file cannot be opened or its streams cannot be read; the other fields
    // then keep their defaults.
    bool opened = false;
    int frames = 0;
    double seconds = 0;
    std::int64_t largestStep = 0;  // between two frames' timestamps, in frames
    std::map<std::string, std::string> tags;
};

VideoFacts ReadBack(const std::filesystem::path& file) {
    VideoFacts facts;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, file.c_str(), nullptr, nullptr) < 0) return facts;
    if (avformat_find_stream_info(format, nullptr) >= 0) {
        facts.opened = true;
        facts.seconds = static_cast<double>(format->duration) / AV_TIME_BASE;
        const AVDictionaryEntry* tag = nullptr;
        // Handing the previous entry back in makes av_dict_get go on from there, and null ends the
        // loop.
        while ((tag = av_dict_get(format->metadata, "", tag, AV_DICT_IGNORE_SUFFIX))) {
            std::string key = tag->key;
            // Lower case lets the tests look keys up however the container spells them. The cast
            // matters because tolower is undefined for negative values.
            for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            facts.tags[key] = tag->value;
        }
        const AVStream* video = format->streams[0];
        // Turns timestamps into frame numbers at 30 a second. With ticks of 1/1000 s, a stamp of
        // 33 gives 0.99 and 67 gives 2.01, which round to frames 1 and 2.
        const double framesPerTick = av_q2d(video->time_base) * 30;
        AVPacket* packet = av_packet_alloc();
        std::int64_t previous = -1;
        while (av_read_frame(format, packet) >= 0) {
            const auto at = static_cast<std::int64_t>(std::llround(static_cast<double>(packet->pts) * framesPerTick));
            if (previous >= 0) facts.largestStep = std::max(facts.largestStep, at - previous);
            previous = at;
            ++facts.frames;
            // The same packet is reused, so its data has to be released before the next read.
            av_packet_unref(packet);
        }
        av_packet_free(&packet);
    }
    avformat_close_input(&format);
    return facts;
}

struct RecorderFixture : ::testing::Test {
    // Members are destroyed in reverse, so the recorder goes first, then the GL target, and the
    // folder that holds the videos last.
    testsupport::TempFolder videos{"videos"};
    std::unique_ptr<engine::window::OffscreenTarget> target = engine::window::OffscreenTarget::Open(kWidth, kHeight, 1);
    std::unique_ptr<engine::record::Backend> recorder = engine::record::MakeVideoRecorder({videos.path(), 30, true});
    // Starting away from zero shows that video time is counted from the recording and not from the
    // clock itself.
    double now = 100;

    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so Frames can use target without a
        // null check.
        if (!target) GTEST_SKIP() << "no off-screen GL on this machine";
    }
    // Draws `count` frames of one colour, a virtual 1/60 s apart, and hands them over.
    void Frames(int count, float red) {
        for (int i = 0; i < count; ++i) {
            glClearColor(red, 0.5f, 0.25f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            recorder->FrameDrawn(target->Resolve(), target->viewport(), now);
            // The clock also moves on while the recorder is paused: 30 frames are half a second
            // that must not appear in the video.
            now += kFrame;
        }
    }
};

TEST_F(RecorderFixture, StartPauseResumeStopWritesAPlayableVideoWithContinuousTimeAndItsTags) {
    ASSERT_TRUE(recorder->Ready());
    recorder->Start();
    recorder->SetMetadata("name", "Skyline Sprint");
    Frames(20, 0.2f);  // a third of a second: 10 frames at 30 a second
    recorder->Pause();
    EXPECT_TRUE(recorder->IsPaused());
    Frames(30, 0.9f);  // paused: none of these
    recorder->Resume();
    Frames(20, 0.6f);
    recorder->Stop();
    EXPECT_FALSE(recorder->IsRecording() || recorder->IsPaused());
    // Tags set after the video was finished are written into it.
    recorder->SetMetadata("score", "1234");

    const std::filesystem::path file = recorder->LastVideo();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.parent_path(), videos.path());
    EXPECT_EQ(file.extension(), ".webm");
    const VideoFacts facts = ReadBack(file);
    ASSERT_TRUE(facts.opened);
    // 10 frames before the pause and 10 after it.
    EXPECT_EQ(facts.frames, 20);
    EXPECT_NEAR(facts.seconds, 20 / 30.0, 0.002);
    EXPECT_EQ(facts.largestStep, 1) << "the pause leaves no gap";
    // Asks count first, since at would throw on a missing tag and hide which check failed.
    EXPECT_EQ(facts.tags.count("name") ? facts.tags.at("name") : "", "Skyline Sprint");
    EXPECT_EQ(facts.tags.count("score") ? facts.tags.at("score") : "", "1234");
    EXPECT_EQ(engine::record::LastEncoderFigures().framesWritten, 20);
    EXPECT_EQ(engine::record::LastEncoderFigures().framesDropped, 0);
}

TEST_F(RecorderFixture, TheThumbnailIsTheLastFrameAndEachRecordingIsANewFile) {
    auto thumbnail = std::make_shared<engine::Bitmap>(1, 1, engine::Bitmap::Format::Rgba8);
    recorder->SetThumbnailTarget(thumbnail);
    recorder->Start();
    Frames(6, 0.0f);
    Frames(2, 1.0f);
    recorder->Stop();
    const std::filesystem::path first = recorder->LastVideo();
    recorder->TakeThumbnail();
    // The bitmap starts at 1 by 1 and is resized to a quarter of the frame, 40 by 30.
    EXPECT_EQ(thumbnail->width, kWidth / 4);
    EXPECT_EQ(thumbnail->height, kHeight / 4);
    // The middle pixel, at 4 bytes each: row 15, byte 80. It has to show the last colour drawn,
    // with 0.5 stored as about 128 and 0.25 as 64.
    const std::uint8_t* pixel = thumbnail->Row(thumbnail->height / 2) + thumbnail->width / 2 * 4;
    EXPECT_NEAR(pixel[0], 255, 2);
    EXPECT_NEAR(pixel[1], 128, 2);
    EXPECT_NEAR(pixel[2], 64, 2);

    recorder->Start();
    Frames(4, 0.5f);
    recorder->Stop();
    EXPECT_NE(recorder->LastVideo(), first);
    EXPECT_EQ(ReadBack(recorder->LastVideo()).frames, 2);
    // The first file still has its 4 frames after a second recording.
    EXPECT_EQ(ReadBack(first).frames, 4);
}

TEST_F(RecorderFixture, AStopBeforeAnyFrameLeavesNoVideo) {
    recorder->Start();
    recorder->Stop();
    EXPECT_TRUE(recorder->LastVideo().empty());
    // The folder is checked too, since an empty path alone would not rule out a file left behind.
    EXPECT_TRUE(std::filesystem::is_empty(videos.path()));
}

} // namespace
