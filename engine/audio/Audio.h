#pragma once
// Sound: clips and the sources that play them. A source is a component on a scene object;
// the game keeps a small pool of them for effects and one per music player.
//
// The backend is chosen at start-up: OpenAL Soft on a desktop, or a mixer that renders into
// memory for headless runs and tests (so a test can check that a sound played, and at what
// pitch). Until one is chosen the memory mixer plays. With no audio device the game runs
// silent and says so once.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// A sound: mono 16-bit samples. Clips are made once (see SoundLibrary) and never copied:
// the backends know them by address.
class AudioClip {
public:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate);
    ~AudioClip();  // stops any voice still playing it and frees the backend's buffer
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    // Seconds at pitch 1; a source at pitch p plays it in length() / p seconds.
    float length() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
    const std::vector<std::int16_t>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }

private:
    std::string name_;
    std::vector<std::int16_t> samples_;
    int sampleRate_;
};

// Music and effects have separate volumes, so the settings can turn either down.
enum class AudioCategory { Effects, Music };

class AudioSource : public Component {
public:
    ~AudioSource() override;
    AudioClip* clip = nullptr;
    float pitch = 1;   // playback speed: 0.5 is an octave down and twice as long
    float volume = 1;  // 0..1, times the category's volume
    bool loop = false;
    AudioCategory category = AudioCategory::Effects;

    // Starts the clip from its beginning (restarting it if it plays); nothing without a clip.
    void Play();
    void Stop();
    // True from Play until the clip has played out (never for a looping clip) or Stop.
    bool isPlaying() const;

    // Pitch, volume and loop changes made while the clip plays reach the voice here.
    void Update() override;
    void OnDisable() override { Stop(); }
    // "clip" (a sound name of the library), "pitch", "volume", "loop", "music".
    void Configure(Params& p) override;

private:
    std::uint32_t voice_ = 0;  // the backend's voice, 0 when none
    float sentPitch_ = 1;
    float sentVolume_ = 1;
    bool sentLoop_ = false;
};

// Lets templates name "AudioSource".
void RegisterAudioComponents();

// One play of a clip, as a backend saw it (tests read these).
struct PlayedSound {
    std::string clip;
    float pitch;
    float volume;
    bool loop;
    AudioCategory category;
    double at;  // unscaled seconds of the game clock
};

namespace audio {

// The mixer's rate; clips made by the synthesizer use it too.
constexpr int kSampleRate = 44100;
// Voices that can sound at once; a start beyond them is dropped.
constexpr int kVoices = 32;

// Which backend plays. UseDevice opens the named OpenAL device (empty: the default one);
// when it cannot, one line is logged and everything stays silent (isPlaying is false).
// Either call stops every voice of the previous backend.
void UseDevice(std::string_view deviceName = {});
void UseMemoryMixer();
// Volume of a category, 0..1; applies at once to the voices that play.
void SetVolume(AudioCategory category, float volume);
float Volume(AudioCategory category);
// Every clip started since the last ClearPlayed, in order (every backend records them,
// a silent one too; a long session keeps the newest few thousand).
const std::vector<PlayedSound>& Played();
void ClearPlayed();
// Called once per frame with the frame's unscaled length: moves the memory mixer's voices
// on (output discarded), so clips finish in game time. No effect on a device.
void Advance(double unscaledSeconds);
// Advances the memory mixer by `seconds`, appending its output to `out` (mono, kSampleRate).
// Appends nothing when another backend plays.
void MixInto(std::vector<float>& out, double seconds);
// Stops everything and closes the device; the memory mixer plays afterwards.
void Shutdown();

} // namespace audio
} // namespace engine
