// OpenAL Soft: one device and context, a fixed set of sources reused for every voice, and one
// buffer per clip made the first time the clip plays. Sources are listener-relative at the
// origin: the game's sounds are not placed in the world.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {
namespace {

// Device probing in the sound libraries prints its own lines (ALSA's "cannot find card")
// straight to stderr. They are held back while a device opens; the caller logs the outcome
// in one line of its own.
class QuietStandardError {
public:
    QuietStandardError() {
        // Flushing before each switch sends buffered text to the target that was in force when it
        // was printed.
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int devNull = open("/dev/null", O_WRONLY);
        // Without a saved copy the old stderr could not be restored, so a failed dup leaves it as
        // it is.
        if (saved_ >= 0 && devNull >= 0) dup2(devNull, STDERR_FILENO);
        if (devNull >= 0) close(devNull);
    }
    ~QuietStandardError() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

struct Source {
    ALuint name = 0;
    VoiceId id = 0;  // the voice it plays, 0 when free
    const AudioClip* clip = nullptr;
    VoiceParams params;
};

// A source's `id` outlives its sound: when a clip plays out, nothing resets it until the source is
// reused. Whether a source is busy is therefore asked of OpenAL, through Playing, and not read
// from `id`.
class OpenAlBackend final : public Backend {
public:
    // Takes ownership of the device and the context, which the destructor closes. The context has
    // to be current before the sources are generated, since al* calls act on the current one.
    OpenAlBackend(ALCdevice* device, ALCcontext* context, const CategoryVolumes& volumes, bool loopback)
        : device_(device), context_(context), volumes_(volumes), loopback_(loopback) {
        alcMakeContextCurrent(context_);
        std::vector<ALuint> names(kVoices);
        alGenSources(kVoices, names.data());
        for (ALuint name : names) {
            alSourcei(name, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(name, AL_POSITION, 0, 0, 0);
            sources_.push_back(Source{name, 0, nullptr, {}});
        }
    }

    // The order matters: OpenAL refuses to delete a buffer that is still attached to a source, so
    // the sources go first. The context is released before it is destroyed, and the device closes
    // last.
    ~OpenAlBackend() override {
        for (Source& s : sources_) {
            alSourceStop(s.name);
            alSourcei(s.name, AL_BUFFER, 0);
            alDeleteSources(1, &s.name);
        }
        for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    bool Start(VoiceId id, const AudioClip& clip, const VoiceParams& params) override {
        if (clip.samples().empty()) return false;
        for (Source& s : sources_) {
            if (Playing(s)) continue;
            s.id = id;
            s.clip = &clip;
            // OpenAL rejects a new buffer on a source that is playing or paused, so it is stopped
            // first. Pitch, gain and looping are set before the play call so that the first
            // samples already have them.
            alSourceStop(s.name);
            alSourcei(s.name, AL_BUFFER, static_cast<ALint>(BufferOf(clip)));
            Apply(s, params);
            alSourcePlay(s.name);
            return true;
        }
        return false;
    }

    void Stop(VoiceId id) override {
        if (Source* s = Find(id)) {
            alSourceStop(s->name);
            // `clip` stays set because the buffer is still attached; ForgetClip relies on it to
            // find this source.
            s->id = 0;
        }
    }

    bool IsPlaying(VoiceId id) const override {
        if (id == 0) return false;
        for (const Source& s : sources_)
            if (s.id == id) return Playing(s);
        return false;
    }

    void Change(VoiceId id, const VoiceParams& params) override {
        if (Source* s = Find(id)) Apply(*s, params);
    }

    void SetCategoryVolumes(const CategoryVolumes& volumes) override {
        volumes_ = volumes;
        // Each source keeps its own volume in `params`, so its gain can be worked out afresh from
        // the new category volumes.
        for (Source& s : sources_)
            if (s.id != 0) Apply(s, s.params);
    }

    void ForgetClip(const AudioClip& clip) override {
        // Buffers are made in Start, so a clip without one has no source to release here.
        const auto found = buffers_.find(&clip);
        if (found == buffers_.end()) return;
        for (Source& s : sources_) {
            // Matched by clip and not by id: a stopped or finished source still holds the buffer,
            // and that would block its deletion.
            if (s.clip != &clip) continue;
            alSourceStop(s.name);
            alSourcei(s.name, AL_BUFFER, 0);
            s.id = 0;
            s.clip = nullptr;
        }
        alDeleteBuffers(1, &found->second);
        // The map is keyed by address. A later clip may be allocated at the same one and must not
        // find the deleted buffer.
        buffers_.erase(found);
    }

    void Render(float* out, std::size_t frames) override {
        if (!loopback_ || !out) return;
        scratch_.resize(frames);
        // This call overwrites its target, so it renders into `scratch_` and the result is then
        // added to what `out` already holds.
        alcRenderSamplesSOFT(device_, scratch_.data(), static_cast<ALCsizei>(frames));
        for (std::size_t i = 0; i < frames; ++i) out[i] += scratch_[i];
    }

private:
    static bool Playing(const Source& s) {
        // Preset so that a failed query counts as not playing.
        ALint state = AL_STOPPED;
        alGetSourcei(s.name, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    Source* Find(VoiceId id) {
        if (id == 0) return nullptr;
        for (Source& s : sources_)
            if (s.id == id) return &s;
        return nullptr;
    }

    void Apply(Source& s, const VoiceParams& params) {
        s.params = params;
        alSourcef(s.name, AL_PITCH, params.pitch);
        // A voice at 0.5 in a category at 0.4 gets a gain of 0.2.
        alSourcef(s.name, AL_GAIN, params.volume * VolumeOf(volumes_, params.category));
        alSourcei(s.name, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    }

    ALuint BufferOf(const AudioClip& clip) {
        if (const auto found = buffers_.find(&clip); found != buffers_.end()) return found->second;
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const auto& samples = clip.samples();
        alBufferData(buffer, AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip.sampleRate());
        buffers_.emplace(&clip, buffer);
        return buffer;
    }

    ALCdevice* device_;
    ALCcontext* context_;
    CategoryVolumes volumes_;
    bool loopback_;
    std::vector<Source> sources_;
    std::unordered_map<const AudioClip*, ALuint> buffers_;
    std::vector<float> scratch_;
};

// Takes over `device` whatever the outcome: it is closed here on failure and owned by the backend
// on success, so callers must not close it afterwards.
std::unique_ptr<Backend> WithContext(ALCdevice* device, const ALCint* attributes, const CategoryVolumes& volumes,
                                     bool loopback, std::string& whyNot) {
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        whyNot = "the device refused a context";
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlBackend>(device, context, volumes, loopback);
}

} // namespace

std::unique_ptr<Backend> OpenAlDevice(std::string_view deviceName, const CategoryVolumes& volumes,
                                      std::string& whyNot) {
    // A string_view need not end in a zero byte, which the C call needs.
    const std::string name(deviceName);
    ALCdevice* device = nullptr;
    {
        // The inner scope restores stderr as soon as the open call returns, before the caller logs
        // the outcome.
        QuietStandardError quiet;
        device = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    }
    if (!device) {
        whyNot = name.empty() ? "no default audio device" : "no audio device named '" + name + "'";
        return nullptr;
    }
    return WithContext(device, nullptr, volumes, false, whyNot);
}

std::unique_ptr<Backend> OpenAlLoopback(const CategoryVolumes& volumes) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) return nullptr;
    // Pairs of attribute and value, ended by 0. The format has to stay mono float, because Render
    // reads one float per frame.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY, kSampleRate, 0};
    // The device still belongs to this function here, so it is closed by hand.
    if (!alcIsRenderFormatSupportedSOFT(device, kSampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    std::string whyNot;
    return WithContext(device, attributes, volumes, true, whyNot);
}

} // namespace engine::audio
