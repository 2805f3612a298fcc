// The mixer of headless runs and tests: every voice resampled by linear interpolation to
// kSampleRate, scaled by its volume and its category's volume, and summed. A voice is busy
// exactly as long as its read position is inside the clip, so a clip at pitch p stops being
// busy after length / p seconds of mixing.
#include <cmath>

#include "engine/audio/AudioBackend.h"

namespace engine::audio {
namespace {

struct Voice {
    VoiceId id = 0;  // 0: free
    const AudioClip* clip = nullptr;
    VoiceParams params;
    double position = 0;  // in clip samples
};

class MemoryMixer final : public Backend {
public:
    explicit MemoryMixer(const CategoryVolumes& volumes) : volumes_(volumes) {}

    bool Start(VoiceId id, const AudioClip& clip, const VoiceParams& params) override {
        if (clip.samples().empty()) return false;
        for (Voice& v : voices_) {
            if (v.id != 0) continue;
            v = Voice{id, &clip, params, 0};
            return true;
        }
        return false;
    }

    void Stop(VoiceId id) override {
        if (Voice* v = Find(id)) v->id = 0;
    }

    bool IsPlaying(VoiceId id) const override {
        if (id == 0) return false;
        for (const Voice& v : voices_)
            if (v.id == id) return true;
        return false;
    }

    void Change(VoiceId id, const VoiceParams& params) override {
        if (Voice* v = Find(id)) v->params = params;
    }

    void SetCategoryVolumes(const CategoryVolumes& volumes) override { volumes_ = volumes; }

    void ForgetClip(const AudioClip& clip) override {
        for (Voice& v : voices_)
            if (v.clip == &clip) v.id = 0;
    }

    void Render(float* out, std::size_t frames) override {
        for (Voice& v : voices_)
            if (v.id != 0) RenderVoice(v, out, frames);
    }

private:
    Voice* Find(VoiceId id) {
        if (id == 0) return nullptr;
        for (Voice& v : voices_)
            if (v.id == id) return &v;
        return nullptr;
    }

    void RenderVoice(Voice& v, float* out, std::size_t frames) const {
        const std::vector<std::int16_t>& s = v.clip->samples();
        const auto count = static_cast<double>(s.size());
        const double step = v.params.pitch * v.clip->sampleRate() / static_cast<double>(kSampleRate);
        if (!out) {  // nothing to hear: only the read position matters
            v.position += step * static_cast<double>(frames);
            if (v.position >= count) {
                if (v.params.loop) v.position = std::fmod(v.position, count);
                else v.id = 0;
            }
            return;
        }
        const float gain = v.params.volume * VolumeOf(volumes_, v.params.category) / 32768.0f;
        for (std::size_t i = 0; i < frames; ++i) {
            const auto at = static_cast<std::size_t>(v.position);
            const auto frac = static_cast<float>(v.position - static_cast<double>(at));
            // The sample after the last one is the first again for a loop, so the seam is as
            // smooth as the clip itself; a one-shot fades into silence.
            const float a = s[at];
            const float b = at + 1 < s.size() ? s[at + 1] : (v.params.loop ? s[0] : 0.0f);
            out[i] += (a + (b - a) * frac) * gain;
            v.position += step;
            if (v.position >= count) {
                if (!v.params.loop) {
                    v.id = 0;
                    return;
                }
                v.position = std::fmod(v.position, count);
            }
        }
    }

    std::array<Voice, kVoices> voices_{};
    CategoryVolumes volumes_;
};

} // namespace

std::unique_ptr<Backend> MakeMemoryMixer(const CategoryVolumes& volumes) {
    return std::make_unique<MemoryMixer>(volumes);
}

} // namespace engine::audio
