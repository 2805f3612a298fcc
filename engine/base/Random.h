#pragma once
// The one source of randomness the game uses: a small seeded generator (xoshiro128**),
// identical on every platform and compiler, so a seed replays the same run.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t NextU32();
    // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Uniform float in [0, 1].
    float Value();

private:
    std::uint32_t state_[4]{};
};

// The process-wide generator, seeded by the game loop from --seed.
Random& GameRandom();

} // namespace engine
