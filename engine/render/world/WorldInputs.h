#pragma once
// What the world's presentation (bend drift, fog, shadow, effects) reads of the game. The
// engine does not see the game state, so the game hands over, once at start-up, a function
// that fills these values; the components ask for them when they run. Until the game does,
// the world reads as the menu: nothing drifts, every effect is on.
#include <functional>

namespace engine {
class AudioClip;
class GameObject;
}

namespace engine::render {

// The game's phases, in the order of its own state enumeration.
enum class WorldPhase { Menu, Start, Play, Pause, Fly, Over, BonusEffect, Stop };

struct WorldInputs {
    WorldPhase phase = WorldPhase::Menu;
    float worldSpeed = 0;          // the world speed factor the bend drift scales with
    int effectsLevel = 0;          // 0 every effect, 1 medium, 2 lowest
    bool curvedWorld = true;       // the player's setting; off draws the world straight
    bool chaserNear = false;       // the chaser runs close behind the hero: its siren light shows
    GameObject* hero = nullptr;    // the run's character
    GameObject* mainRoot = nullptr;       // root of the run's world
    GameObject* highScoreRoot = nullptr;  // root of the high-score page's scene
};

// The game's function that fills the inputs (empty: the defaults above).
void SetWorldSource(std::function<void(WorldInputs&)> source);
WorldInputs World();

// How effects play their sounds: the game's effect player, which keeps the coin pitch chain.
// Without one, effects are silent.
void SetEffectSoundPlayer(std::function<void(AudioClip& clip, bool coin)> player);
void PlayEffectSound(AudioClip& clip, bool coin);

// The share of particles effects emit at the current effects level (1, 0.5 or 0.25).
float ParticleShare();

} // namespace engine::render
