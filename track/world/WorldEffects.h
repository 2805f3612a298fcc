#pragma once
// Effects with a life of their own: the blob shadow under the hero, effects that play their
// sound and destroy themselves, and objects that switch themselves off.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

// The hero's blob shadow. Every frame while the run's world (or else the high-score page) is
// shown: a ray goes straight down from pointRaycast against the colliderAllow layers; on a
// hit the shadow (made once from the fakeShadow mesh, under whichever root is shown) sits
// 0.1 above the hit; with no hit it hides. A hidden shadow that finds ground again shows the
// next frame. During the bonus-road effect it stays hidden.
class ShadowFixed : public engine::Component {
public:
    std::string fakeShadow = "blob_shadow";  // the shadow's mesh
    std::string pointRaycast = ".";          // the ray's start: "." or a path of child names
    std::uint32_t colliderAllow = ~0u;       // layers the ray meets
    float rayLength = 50;

    void Configure(engine::Params& p) override;
    void Update() override;
    void RemoveShadow();
    void SetActiveShadow(bool value);
    engine::GameObject* shadowShow() const { return shadow_; }

private:
    engine::GameObject* shadow_ = nullptr;
};

// A one-shot effect: when it starts it plays its sound (one of listSound at random when there
// are several; the coin sound plays as a coin, on the rising pitch chain) and, unless timeMore
// is negative, destroys its object timeMore seconds after its particle system's duration.
class DestroyParticle : public engine::Component {
public:
    std::string sound;
    std::vector<std::string> listSound;
    float timeMore = 0;
    std::string coinSound = "coin";
    std::uint32_t seed = 5;  // picks from listSound

    void Configure(engine::Params& p) override;
    void Start() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;
    void DestroyMe();
};

// Switches its object off at the first physics step in which the image it watches shows no
// picture (a downloaded avatar that never came).
class AutoDisableMe : public engine::Component {
public:
    std::string imageCheck = ".";  // the object with the image: "." or a path of child names
    void Configure(engine::Params& p) override;
    void FixedUpdate() override;
};

// Switches its object off when an animation's end calls DisableObjects by name.
class DisableMe : public engine::Component {
public:
    std::span<const engine::NamedMethod> NamedMethods() const override;
    void DisableObjects();
};
