#pragma once
// A critically damped spring towards a target: the follow of cameras and the elastic pull of
// scroll views. `velocity` carries the spring's state from call to call.
namespace engine {

// Moves `current` towards `target` over about `smoothTime` seconds, never past it. A zero or
// negative delta leaves it where it is; a smoothing time at or below zero counts as a tiny one.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);

} // namespace engine
