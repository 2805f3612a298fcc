#pragma once
// The one source of randomness the game uses: a small seeded generator (xoshiro128**),
// identical on every platform and compiler, so a seed replays the same run.
#include <array>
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

    // The whole generator state: a run record carries it so that a replay draws the same
    // numbers from that point on.
    using State = std::array<std::uint32_t, 4>;
    State Save() const { return {state_[0], state_[1], state_[2], state_[3]}; }
    void Restore(const State& state) {
        for (int i = 0; i < 4; ++i) state_[i] = state[i];
    }

private:
    std::uint32_t state_[4]{};
};

// The process-wide generator, seeded by the game loop from --seed.
Random& GameRandom();

} // namespace engine
