// The backend in use, the category volumes and the log of plays.
#include "engine/audio/Audio.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioBackend.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"

namespace engine {
namespace audio {
namespace {

// A long session keeps only the newest plays (at least this many).
constexpr std::size_t kPlayedKept = 4096;

struct State {
    CategoryVolumes volumes{1, 1};
    std::unique_ptr<Backend> backend = MakeMemoryMixer(volumes);  // nullptr: silent
    bool memoryMixer = true;
    VoiceId nextVoice = 1;
    double pendingFrames = 0;  // the fraction of an output frame not yet mixed
    std::vector<PlayedSound> played;
};

// Never destroyed: clips owned by other static objects may still be released at exit.
State& Audio() {
    static State* state = new State;
    return *state;
}

void Replace(std::unique_ptr<Backend> backend, bool memoryMixer) {
    State& s = Audio();
    s.backend.reset();  // closes the old device before a new one opens
    s.backend = std::move(backend);
    s.memoryMixer = memoryMixer;
    s.pendingFrames = 0;
}

// Whole output frames in `seconds`, carrying the fraction over to the next call so that
// frames of 1/60 s add up exactly.
std::size_t FramesIn(double seconds) {
    State& s = Audio();
    const double frames = s.pendingFrames + std::max(0.0, seconds) * kSampleRate;
    const double whole = std::floor(frames);
    s.pendingFrames = frames - whole;
    return static_cast<std::size_t>(whole);
}

} // namespace

Backend* Current() { return Audio().backend.get(); }

VoiceId StartVoice(const AudioClip& clip, const VoiceParams& params) {
    State& s = Audio();
    if (s.played.size() >= 2 * kPlayedKept) s.played.erase(s.played.begin(), s.played.end() - kPlayedKept);
    s.played.push_back(PlayedSound{clip.name(), params.pitch, params.volume, params.loop, params.category,
                                   Time().unscaledTime});
    if (!s.backend) return 0;
    const VoiceId id = s.nextVoice++;
    if (s.backend->Start(id, clip, params)) return id;
    log::Debug("sound '{}' dropped: all {} voices are busy", clip.name(), kVoices);
    return 0;
}

VoiceParams Sanitized(const VoiceParams& params) {
    constexpr float kLowestPitch = 1.0f / 16, kHighestPitch = 8;
    VoiceParams p = params;
    p.pitch = std::isnan(p.pitch) ? 1.0f : std::clamp(p.pitch, kLowestPitch, kHighestPitch);
    p.volume = std::isnan(p.volume) ? 0.0f : std::clamp(p.volume, 0.0f, 1.0f);
    return p;
}

void UseDevice(std::string_view deviceName) {
    Replace(nullptr, false);
    std::string whyNot;
    std::unique_ptr<Backend> device = OpenAlDevice(deviceName, Audio().volumes, whyNot);
    if (!device) log::Warn("sound is off: {}; the game runs silent", whyNot);
    Replace(std::move(device), false);
}

void UseMemoryMixer() { Replace(MakeMemoryMixer(Audio().volumes), true); }

void SetVolume(AudioCategory category, float volume) {
    State& s = Audio();
    s.volumes[static_cast<int>(category)] = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    if (s.backend) s.backend->SetCategoryVolumes(s.volumes);
}

float Volume(AudioCategory category) { return VolumeOf(Audio().volumes, category); }

const std::vector<PlayedSound>& Played() { return Audio().played; }
void ClearPlayed() { Audio().played.clear(); }

void Advance(double unscaledSeconds) {
    State& s = Audio();
    const std::size_t frames = FramesIn(unscaledSeconds);
    if (s.backend && s.memoryMixer) s.backend->Render(nullptr, frames);
}

void MixInto(std::vector<float>& out, double seconds) {
    State& s = Audio();
    if (!s.backend || !s.memoryMixer) return;
    const std::size_t start = out.size();
    const std::size_t frames = FramesIn(seconds);
    out.resize(start + frames, 0.0f);
    s.backend->Render(out.data() + start, frames);
}

void Shutdown() { UseMemoryMixer(); }

} // namespace audio

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(std::max(1, sampleRate)) {}

AudioClip::~AudioClip() {
    if (audio::Backend* backend = audio::Current()) backend->ForgetClip(*this);
}

} // namespace engine
