#pragma once
// Sound: clips and the sources that play them. A source is a component on a scene object;
// the game keeps a small pool of them for effects and one per music player.
//
// The backend is chosen at start-up: OpenAL Soft on a desktop, or a mixer that renders into
// memory for headless runs and tests (so a test can check that a sound played, and at what
// pitch). With no audio device the game runs silent and says so once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// A sound: mono 16-bit samples at the mixer's rate.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate);
    ~AudioClip();
    const std::string& name() const { return name_; }
    float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    std::uint32_t backendHandle = 0;  // the backend's buffer, made on first play

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int sampleRate_;
};

class AudioSource : public Component {
public:
    ~AudioSource() override;
    AudioClip* clip = nullptr;
    float pitch = 1;
    float volume = 1;
    bool loop = false;

    void Play();
    void Stop();
    bool isPlaying() const;
    void OnDisable() override { Stop(); }
    void Configure(Params& p) override;

private:
    std::uint32_t voice_ = 0;  // the backend's voice, 0 when silent
};

// One play of a clip, as the headless mixer saw it (tests read these).
struct PlayedSound {
    std::string clip;
    float pitch;
    float volume;
    bool loop;
    double at;  // unscaled seconds
};

namespace audio {

// Which backend plays: the desktop device, or the in-memory mixer.
void UseDevice();
void UseMemoryMixer();
// Global volume of effects and of music (settings), 0..1.
void SetListenerVolume(float volume);
// Every clip started since the last ClearPlayed, in order (both backends record them).
const std::vector<PlayedSound>& Played();
void ClearPlayed();
// Advances the in-memory mixer by `seconds`, appending its output to `out` (mono, 44100 Hz).
void MixInto(std::vector<float>& out, double seconds);
void Shutdown();

} // namespace audio
} // namespace engine
