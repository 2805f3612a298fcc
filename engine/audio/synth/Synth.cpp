#include "engine/audio/synth/Synth.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "engine/audio/Audio.h"

namespace engine::synth {
namespace {

constexpr float kRate = static_cast<float>(audio::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

float SemitonesToRatio(float semitones) { return std::exp2(semitones / 12.0f); }

// The fractional part of a phase that is at most one period ahead.
float Wrapped(float phase) { return phase >= 1.0f ? phase - 1.0f : phase; }

// A periodic shape at phase 0..1; sine, triangle and saw start at zero to avoid a click.
float Shape(Wave wave, float phase, float duty) {
    switch (wave) {
    case Wave::Sine: return std::sin(kTwoPi * phase);
    case Wave::Square: return phase < duty ? 1.0f : -1.0f;
    case Wave::Triangle: return 1.0f - 4.0f * std::fabs(Wrapped(phase + 0.75f) - 0.5f);
    case Wave::Saw: return 2.0f * Wrapped(phase + 0.5f) - 1.0f;
    case Wave::Noise: break;
    }
    return 0;
}

// A small fixed-seed generator (xorshift): the noise is part of the sound's recipe, so it
// must not draw from the game's random source.
class NoiseSource {
public:
    explicit NoiseSource(unsigned seed) : state_(seed == 0 ? 0x9E3779B9u : seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

float EnvelopeAt(const Envelope& e, float t) {
    if (t < e.attack) return t / e.attack;
    t -= e.attack;
    if (t < e.decay) return 1.0f - (1.0f - e.sustain) * t / e.decay;
    t -= e.decay;
    if (t < e.hold) return e.sustain;
    t -= e.hold;
    if (t < e.release) return e.sustain * (1.0f - t / e.release);
    return 0;
}

// A two-pole filter (the common "cookbook" biquad).
class Biquad {
public:
    void Set(FilterType type, float cutoff, float q) {
        cutoff = std::clamp(cutoff, 20.0f, 0.45f * kRate);
        const float w = kTwoPi * cutoff / kRate;
        const float alpha = std::sin(w) / (2.0f * q);
        const float c = std::cos(w);
        float b0 = 0, b1 = 0, b2 = 0;
        switch (type) {
        case FilterType::LowPass: b0 = b2 = (1 - c) / 2; b1 = 1 - c; break;
        case FilterType::HighPass: b0 = b2 = (1 + c) / 2; b1 = -(1 + c); break;
        case FilterType::BandPass: b0 = alpha; b1 = 0; b2 = -alpha; break;
        }
        const float a0 = 1 + alpha;
        b0_ = b0 / a0; b1_ = b1 / a0; b2_ = b2 / a0;
        a1_ = -2 * c / a0; a2_ = (1 - alpha) / a0;
    }
    float Run(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_; x1_ = x; y2_ = y1_; y1_ = y;
        return y;
    }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// The pitch multiplier of sweep, arpeggio and vibrato over a layer, with what can be worked
// out once taken out of the per-sample path.
class PitchCurve {
public:
    PitchCurve(const Layer& layer, float length) : layer_(layer) {
        if (layer.sweep) {
            sweepTime_ = layer.sweep->time.value_or(length);
            sweepRatio_ = layer.sweep->to / layer.frequency;
            logSweepRatio_ = std::log(sweepRatio_);
        }
        if (layer.arpeggio)
            for (float s : layer.arpeggio->semitones) arpeggioRatios_.push_back(SemitonesToRatio(s));
    }
    bool constant() const { return !layer_.sweep && !layer_.arpeggio && !layer_.vibrato; }

    float At(float t) const {
        float factor = 1;
        if (layer_.sweep) {
            const float k = sweepTime_ > 0 ? std::min(t / sweepTime_, 1.0f) : 1.0f;
            factor *= layer_.sweep->curve == Curve::Exponential ? std::exp(logSweepRatio_ * k)
                                                                 : 1.0f + (sweepRatio_ - 1.0f) * k;
        }
        if (layer_.arpeggio) {
            const std::size_t count = arpeggioRatios_.size();
            auto index = static_cast<std::size_t>(t / layer_.arpeggio->step);
            index = layer_.arpeggio->loop ? index % count : std::min(index, count - 1);
            factor *= arpeggioRatios_[index];
        }
        if (layer_.vibrato) {
            const Vibrato& v = *layer_.vibrato;
            const float cycles = v.rate * t;
            factor *= SemitonesToRatio(v.depth * Shape(v.shape, cycles - std::floor(cycles), 0.5f));
        }
        return factor;
    }

private:
    const Layer& layer_;
    float sweepTime_ = 0, sweepRatio_ = 1, logSweepRatio_ = 0;
    std::vector<float> arpeggioRatios_;
};

// Adds one layer, played `transpose` times higher, into `out` from sample `offset` (cut at
// the end of `out`).
void AddLayer(const Layer& layer, float transpose, std::vector<float>& out, std::size_t offset) {
    const float length = layer.envelope.length();
    const auto count = static_cast<std::size_t>(std::lround(length * kRate));
    const PitchCurve pitch(layer, length);
    const float baseStep = layer.frequency * transpose / kRate;
    // Pitch glides and filter sweeps move at a control rate, well above anything audible.
    constexpr std::size_t kPitchEvery = 16, kFilterEvery = 32;
    Biquad filter;
    if (layer.filter) filter.Set(layer.filter->type, layer.filter->cutoff, layer.filter->q);
    NoiseSource noise(layer.seed);
    float held = noise.Next();
    float phase = 0;
    float step = baseStep;
    const std::size_t end = std::min(out.size(), offset + count);
    for (std::size_t at = offset, i = 0; at < end; ++at, ++i) {
        const float t = static_cast<float>(i) * (1.0f / kRate);
        float value = layer.wave == Wave::Noise ? held : Shape(layer.wave, phase, layer.duty);
        if (!pitch.constant() && i % kPitchEvery == 0) step = baseStep * pitch.At(t);
        phase += step;
        if (phase >= 1.0f) {
            phase -= std::floor(phase);
            held = noise.Next();  // noise draws a new value once per period
        }
        if (layer.filter) {
            if (layer.filter->to && i % kFilterEvery == 0) {
                const float k = length > 0 ? t / length : 1.0f;
                filter.Set(layer.filter->type,
                           layer.filter->cutoff * std::pow(*layer.filter->to / layer.filter->cutoff, k),
                           layer.filter->q);
            }
            value = filter.Run(value);
        }
        out[at] += value * EnvelopeAt(layer.envelope, t) * layer.volume;
    }
}

std::size_t SampleAt(float seconds) { return static_cast<std::size_t>(std::lround(seconds * kRate)); }

// All layers of a sound last from its first sample to the end of its longest layer.
std::size_t LayersLength(const std::vector<Layer>& layers) {
    float end = 0;
    for (const Layer& layer : layers) end = std::max(end, layer.end());
    return SampleAt(end);
}

std::vector<float> RenderLayers(const std::vector<Layer>& layers, float transpose) {
    std::vector<float> out(LayersLength(layers), 0.0f);
    for (const Layer& layer : layers) AddLayer(layer, transpose, out, SampleAt(layer.start));
    return out;
}

// One note of an instrument: its hold stretched to the written length, its release ringing on.
std::vector<float> RenderNote(const std::vector<Layer>& instrument, const NoteEvent& note, float stepSeconds) {
    const float seconds = static_cast<float>(note.steps) * stepSeconds;
    std::vector<Layer> layers = instrument;
    for (Layer& layer : layers) {
        Envelope& e = layer.envelope;
        e.hold = std::max(0.0f, seconds - layer.start - e.attack - e.decay);
    }
    if (note.semitones.empty()) return RenderLayers(layers, 1.0f);
    std::vector<float> chord;
    for (float semitones : note.semitones) {
        const std::vector<float> one = RenderLayers(layers, SemitonesToRatio(semitones));
        chord.resize(std::max(chord.size(), one.size()), 0.0f);
        for (std::size_t i = 0; i < one.size(); ++i) chord[i] += one[i];
    }
    return chord;
}

} // namespace

std::vector<float> RenderEffect(const Effect& effect) { return RenderLayers(effect.layers, 1.0f); }

std::size_t SampleCount(const Effect& effect) { return LayersLength(effect.layers); }

std::size_t SampleCount(const Song& song) {
    const double stepSamples = static_cast<double>(song.stepSeconds()) * kRate;
    return std::max<std::size_t>(static_cast<std::size_t>(std::llround(stepSamples * song.totalSteps())), 1);
}

std::vector<float> RenderSong(const Song& song) {
    const double stepSamples = static_cast<double>(song.stepSeconds()) * kRate;
    std::vector<float> out(SampleCount(song), 0.0f);
    for (const Track& track : song.tracks) {
        const std::vector<Layer>& instrument = song.instruments.at(track.instrument);
        // Patterns repeat, so most notes of a track sound exactly like an earlier one.
        std::map<std::pair<int, std::vector<float>>, std::vector<float>> rendered;
        for (const NoteEvent& note : track.notes) {
            auto [found, fresh] = rendered.try_emplace({note.steps, note.semitones});
            if (fresh) found->second = RenderNote(instrument, note, song.stepSeconds());
            // Whatever rings past the end of the song carries on at its start: a seamless loop.
            std::size_t at = static_cast<std::size_t>(std::llround(stepSamples * note.step)) % out.size();
            for (float x : found->second) {
                out[at] += x * track.volume;
                if (++at == out.size()) at = 0;
            }
        }
    }
    return out;
}

std::vector<std::int16_t> ToClipSamples(const std::vector<float>& sound, float peak) {
    float loudest = 0;
    for (float x : sound) loudest = std::max(loudest, std::fabs(x));
    if (!(loudest > 0)) return {};
    const float scale = peak * 32767.0f / loudest;
    std::vector<std::int16_t> samples(sound.size());
    std::transform(sound.begin(), sound.end(), samples.begin(),
                   [scale](float x) { return static_cast<std::int16_t>(std::lround(x * scale)); });
    return samples;
}

} // namespace engine::synth
