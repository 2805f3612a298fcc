#pragma once
// The synthesizer: renders recipes into samples at the mixer's rate. Deterministic: the same
// recipe gives the same samples on every run (noise comes from the layer's own seed).
#include <cstdint>
#include <vector>

#include "engine/audio/synth/Recipe.h"

namespace engine::synth {

// The whole effect, from its first sample to the end of its longest layer.
std::vector<float> RenderEffect(const Effect& effect);
// One pass of the song, exactly totalSteps() steps long. Notes that ring past the end carry
// on at the start, so the song loops without a seam.
std::vector<float> RenderSong(const Song& song);
// How many samples the renderers above give, without rendering.
std::size_t SampleCount(const Effect& effect);
std::size_t SampleCount(const Song& song);
// Scales to `peak` (the loudest sample) and converts to 16 bits; empty for silence.
std::vector<std::int16_t> ToClipSamples(const std::vector<float>& sound, float peak);

} // namespace engine::synth
