/*
 * Joins the engine's effects to the game through two installed functions. World() starts from
 * fresh defaults on each call, lets the source overwrite them and returns a copy, so no value
 * carries over from an earlier call; PlayEffectSound passes its clip on to the player.
 */
#include "engine/render/world/WorldInputs.h"

namespace engine::render {
namespace {

std::function<void(WorldInputs&)>& Source() {
    static std::function<void(WorldInputs&)> source;
    return source;
}

std::function<void(AudioClip&, bool)>& SoundPlayer() {
    static std::function<void(AudioClip&, bool)> player;
    return player;
}

} // namespace

void SetWorldSource(std::function<void(WorldInputs&)> source) { Source() = std::move(source); }

WorldInputs World() {
    WorldInputs inputs;
    if (Source()) Source()(inputs);
    return inputs;
}

void SetEffectSoundPlayer(std::function<void(AudioClip&, bool)> player) { SoundPlayer() = std::move(player); }

void PlayEffectSound(AudioClip& clip, bool coin) {
    if (SoundPlayer()) SoundPlayer()(clip, coin);
}

float ParticleShare() {
    switch (World().effectsLevel) {
        case 0: return 1.0f;
        case 1: return 0.5f;
        // Any level other than 0 and 1, a negative one included, gets the smallest share.
        default: return 0.25f;
    }
}

} // namespace engine::render
