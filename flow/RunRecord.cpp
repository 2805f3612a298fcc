#include "flow/RunRecord.h"

#include <glm/vec3.hpp>

#include <memory>

#include "core/Modules.h"
#include "core/SavedForms.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/InputScript.h"
#include "engine/scene/GameObject.h"
#include "engine/web/ReplyChannels.h"

namespace run_record {
namespace {

// A replay that has not reached its game over this many frames after the record's length
// did not end as recorded.
constexpr std::int64_t kLateReplayFrames = 60;
constexpr std::uint64_t kTrailStart = 1469598103934665603ull;  // FNV-1a's offset basis

struct LiveRecord {
    bool recording = false;
    std::uint64_t trail = kTrailStart;
    std::int64_t firstFrame = 0;
    Record record;
    std::optional<Record> last;
};

struct ReplayRun {
    std::optional<Record> pending;  // taken in at the next Begin
    std::unique_ptr<engine::input::ScriptPlayer> player;
    std::vector<engine::web::ChannelReply> replies;
    std::size_t nextReply = 0;
    std::int64_t firstFrame = 0;
    std::int64_t length = 0;
    std::uint64_t trail = kTrailStart;
    Outcome outcome;
};

LiveRecord& LiveState() {
    static LiveRecord live;
    return live;
}
ReplayRun& ReplayState() {
    static ReplayRun replay;
    return replay;
}

std::int64_t RecordFrame() { return static_cast<std::int64_t>(engine::input::FrameSerial()); }

std::int64_t FirstFrame() { return RecordFrame() + (FirstFrameIsNext() ? 1 : 0); }

// The run's trail: every frame's hero position, state, score and coins, mixed into one FNV-1a
// hash. Two runs with the same outcome but any difference on the way have different trails.
void MixTrail(std::uint64_t& trail) {
    const auto mix = [&trail](const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) trail = (trail ^ bytes[i]) * 1099511628211ull;
    };
    const glm::vec3 hero = Modules::mainCharacter ? Modules::mainCharacter->position() : glm::vec3(0);
    const auto status = static_cast<int>(Modules::statusGame);
    mix(&hero, sizeof hero);
    mix(&status, sizeof status);
    mix(&Modules::scorePlayer, sizeof Modules::scorePlayer);
    mix(&Modules::coinPlayer, sizeof Modules::coinPlayer);
}

} // namespace

void Begin() {
    ReplayRun& replay = ReplayState();
    if (replay.pending) {
        // The replay's own start-up is behind it: from here on the run is the record's.
        const Record record = std::move(*replay.pending);
        replay.pending.reset();
        engine::GameRandom().Restore(record.seed);
        engine::FrameTime& clock = engine::Time();
        clock.fixedTime = clock.time - record.phase;
        TakeState(record.state);
        Modules::UpdateValueSensitivity();
        Modules::UpdateReducedEffect();
        replay.player = std::make_unique<engine::input::ScriptPlayer>(engine::input::ParseScript(record.input, {}, engine::input::kRecordedOffScreen).lines);
        replay.replies = record.replies;
        replay.nextReply = 0;
        replay.firstFrame = FirstFrame();
        replay.length = record.frames;
        replay.trail = kTrailStart;
        replay.outcome = Outcome{.begun = true};
        return;
    }
    if (replay.outcome.begun) return;  // a replay records nothing of its own
    LiveRecord& live = LiveState();
    Record& r = live.record;
    r = Record{};
    r.version = std::string(GameVersion());
    r.seed = engine::GameRandom().Save();
    const engine::FrameTime& clock = engine::Time();
    r.phase = clock.time - clock.fixedTime;
    const engine::device::ScreenSize screen = engine::device::Screen();
    r.screenWidth = screen.width;
    r.screenHeight = screen.height;
    r.state = CurrentState();
    live.firstFrame = FirstFrame();
    live.trail = kTrailStart;
    live.recording = true;
    engine::input::StartRecording(static_cast<std::uint64_t>(live.firstFrame), kMaxEvents);
    engine::web::StartReplyCapture(static_cast<std::uint64_t>(live.firstFrame), kMaxReplies, kMaxReplyBytes);
}

const Record* Finish() {
    const std::int64_t frames = RecordFrame();
    ReplayRun& replay = ReplayState();
    if (replay.outcome.begun) {
        if (replay.outcome.ended) return nullptr;
        Outcome& o = replay.outcome;
        o.ended = true;
        o.frames = frames - replay.firstFrame;
        o.exactScore = Modules::scorePlayer;
        o.score = saved_forms::RoundToInt(Modules::scorePlayer);
        o.coins = Modules::coinPlayer;
        o.runHash = replay.trail;
        return nullptr;
    }
    LiveRecord& live = LiveState();
    if (!live.recording) return nullptr;
    live.recording = false;
    engine::input::StopRecording();
    engine::web::StopReplyCapture();
    // A run whose input or replies overflowed their bounds cannot be replayed: it has no record.
    if (engine::input::RecordingOverflowed() || engine::web::ReplyCaptureOverflowed()) return nullptr;
    Record& r = live.record;
    r.frames = frames - live.firstFrame;
    r.score = saved_forms::RoundToInt(Modules::scorePlayer);
    r.coins = Modules::coinPlayer;
    r.runHash = live.trail;
    r.replies = engine::web::CapturedReplies();
    const engine::device::ScreenSize screen = engine::device::Screen();
    r.input = engine::input::RecordedScript({static_cast<float>(screen.width), static_cast<float>(screen.height)});
    if (r.frames > kMaxFrames) return nullptr;
    live.last = r;
    return &*live.last;
}

void Sample() {
    ReplayRun& replay = ReplayState();
    if (replay.outcome.begun) {
        if (!replay.outcome.ended) MixTrail(replay.trail);
        return;
    }
    LiveRecord& live = LiveState();
    if (live.recording) MixTrail(live.trail);
}

const std::optional<Record>& LastRecord() { return LiveState().last; }

void ReplayNext(Record record) {
    ReplayState() = ReplayRun{};
    ReplayState().pending = std::move(record);
    engine::web::TakeOnlyRecordedReplies();
}

void ReplayFrame() {
    ReplayRun& replay = ReplayState();
    if (!replay.player || replay.outcome.ended) return;
    const std::int64_t offset = RecordFrame() - replay.firstFrame;
    // The replies the live run took in this frame's web poll, which follows.
    while (replay.nextReply < replay.replies.size() && replay.replies[replay.nextReply].frame <= offset)
        engine::web::HandRecorded(replay.replies[replay.nextReply++]);
    const engine::device::ScreenSize screen = engine::device::Screen();
    // Half a frame past the frame's own time: a line written to three decimals fires in the
    // frame it was taken in.
    replay.player->Pump(static_cast<double>(offset) / 60.0 + 0.5 / 60.0,
                        {static_cast<float>(screen.width), static_cast<float>(screen.height)});
}

const Outcome& ReplayOutcome() { return ReplayState().outcome; }

bool ReplayOver() {
    const ReplayRun& replay = ReplayState();
    if (replay.outcome.ended) return true;
    return replay.outcome.begun && RecordFrame() - replay.firstFrame > replay.length + kLateReplayFrames;
}

} // namespace run_record
