#pragma once
// Types of the game-state fields. Scene objects, templates and sounds belong to the engine;
// the game state only points at them, so forward declarations are enough here.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class KeyValueStore;
class Scene;
class AudioClip;
class AudioSource;
struct ObjectTemplate;
} // namespace engine

// A pair of floats: a duration range in seconds (x shortest, y longest) or a screen size.
using FloatPair = glm::vec2;
// A colour as (r, g, b, a), each 0..1.
using Colour = glm::vec4;

using StringList = std::vector<std::string>;
using FloatList = std::vector<float>;

// Slots: references to engine objects that components publish when they are created. The
// engine owns what they point at; an empty slot is nullptr.
using ObjectSlot = engine::GameObject*;
using TemplateSlot = const engine::ObjectTemplate*;
using ClipSlot = engine::AudioClip*;
using TemplateList = std::vector<TemplateSlot>;
// A picture, by the sprite name the widgets show it by; empty for none.
// The run's banners: a race won or lost, and the bonus road.
enum class TypeMessage : std::int32_t { win = 0, lose = 1, bonusRoad = 2 };

using SpriteName = std::string;
using AudioSourceList = std::vector<engine::AudioSource*>;

// One mission pickup of the catalogue: its picture and the template of the pickup.
struct ListMissionsClass {
    SpriteName icon;
    TemplateSlot model = nullptr;
};

// One letter pickup of the catalogue: the letter and the template of the pickup.
struct ListChallengeClass {
    std::string value;
    TemplateSlot model = nullptr;
};

// The swipe thresholds of the main page, in reference pixels. The main page publishes its
// own copy into Modules::mainPageSwipe so the sensitivity setting can shift them.
struct SwipeThresholds {
    float originSwipeDistX = 0;
    float originSwipeDistY = 0;
    float minSwipeDistX = 0;
    float minSwipeDistY = 0;
};
