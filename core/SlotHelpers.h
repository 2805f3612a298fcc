#pragma once
// Small null-safe steps on the game state's scene-object slots: an empty slot (a scene that
// lacks the object) makes the step do nothing instead of failing.
#include <string>
#include <string_view>

namespace engine {
struct ObjectTemplate;
class GameObject;
class Label;
class Image;
class Scene;
} // namespace engine

namespace slots {

void SetShown(engine::GameObject* object, bool shown);
// Shown: there, and active with every parent.
bool Shown(const engine::GameObject* object);
// Fires an animation trigger ("TriOpen", "TriClose") on the object's Animator, if it has one.
void FireTrigger(engine::GameObject* object, std::string_view trigger);
// Starts (or stops) every particle system on the object and below it, shown or not.
void PlayParticles(engine::GameObject* object, bool play = true);
// The Label / Image of the descendant named `child`; nullptr when either is missing.
engine::Label* ChildLabel(engine::GameObject* object, std::string_view child);
engine::Image* ChildImage(engine::GameObject* object, std::string_view child);
// Calls a method by name on the first component of the object that lists it (NamedMethods);
// false when the object is missing or none of its components lists the method.
bool CallOn(engine::GameObject* object, std::string_view method);
// The scene the game's shared objects live in, found through the first filled slot; nullptr
// before any is filled.
engine::Scene* GameScene();

// A text tuning value of the first component of `type` in a template; "" when it has none.
std::string TemplateText(const engine::ObjectTemplate& source, std::string_view type, std::string_view key);
// The character of the catalogue (listHeroUse) whose hero has this idHero; a template that
// leaves idHero out is the hero's default "001". nullptr when none has it.
const engine::ObjectTemplate* HeroTemplate(std::string_view idHero);

} // namespace slots
