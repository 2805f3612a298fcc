#pragma once
// What a sound backend does: voices that play a clip with pitch, volume and loop. Private to
// engine/audio; Audio.cpp picks one and hands out the voice ids.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/Audio.h"

namespace engine::audio {

using VoiceId = std::uint32_t;  // 0 is no voice; ids are never reused within a process

struct VoiceParams {
    float pitch = 1;
    float volume = 1;
    bool loop = false;
    AudioCategory category = AudioCategory::Effects;
};

// Volume of each category, indexed by AudioCategory.
using CategoryVolumes = std::array<float, 2>;
inline float VolumeOf(const CategoryVolumes& volumes, AudioCategory c) { return volumes[static_cast<int>(c)]; }

class Backend {
public:
    virtual ~Backend() = default;
    // Starts `clip` on a free voice under `id`; false when every voice is busy.
    virtual bool Start(VoiceId id, const AudioClip& clip, const VoiceParams& params) = 0;
    virtual void Stop(VoiceId id) = 0;
    virtual bool IsPlaying(VoiceId id) const = 0;
    // New pitch, volume or loop for a voice that plays.
    virtual void Change(VoiceId id, const VoiceParams& params) = 0;
    virtual void SetCategoryVolumes(const CategoryVolumes& volumes) = 0;
    // Stops the voices playing `clip` and drops what the backend made from it.
    virtual void ForgetClip(const AudioClip& clip) = 0;
    // Moves the voices on by `frames` output frames, adding the mix to `out` when given.
    // Backends that play in real time ignore it.
    virtual void Render(float* out, std::size_t frames) = 0;
};

std::unique_ptr<Backend> MakeMemoryMixer(const CategoryVolumes& volumes);
// The named OpenAL device (empty: the default); nullptr and `whyNot` when it cannot open.
std::unique_ptr<Backend> OpenAlDevice(std::string_view deviceName, const CategoryVolumes& volumes,
                                      std::string& whyNot);
// OpenAL rendering into memory (its loopback device, mono float at kSampleRate), so the
// OpenAL path can be checked where there is no sound card; nullptr when unsupported.
std::unique_ptr<Backend> OpenAlLoopback(const CategoryVolumes& volumes);

// The backend in use; nullptr while silent (no device).
Backend* Current();
// Starts a voice on the backend in use and records the play in Played(); 0 when nothing
// started (silent, or every voice busy).
VoiceId StartVoice(const AudioClip& clip, const VoiceParams& params);

// Pitch and volume as the backends take them: pitch kept within what both can play,
// volume within 0..1, and garbage (NaN) turned into the nearest sane value.
VoiceParams Sanitized(const VoiceParams& params);

} // namespace engine::audio
