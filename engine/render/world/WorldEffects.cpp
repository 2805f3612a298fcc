/*
 * Handles short-lived or conditional parts of the scene: a fake shadow placed on the ground below
 * an object, effects that play a sound and remove themselves, and objects that switch themselves
 * off. ShadowFixed casts a ray downwards every frame and moves a separate object to where it hits.
 * DestroyParticle and DisableMe list their closing methods by name, so that a timer or another
 * caller can reach them through CallNamed.
 */
#include "engine/render/world/WorldEffects.h"

#include <string_view>

#include "engine/audio/SoundLibrary.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/world/WorldInputs.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"

namespace engine::render {
namespace {

// The object itself for "." (or nothing), else its descendant by a path of child names.
const GameObject* Below(const GameObject& self, std::string_view path) {
    return path.empty() || path == "." ? &self : self.Find(path);
}

bool Shown(const GameObject* root) { return root && root->activeInHierarchy(); }

} // namespace

void ShadowFixed::Configure(Params& p) {
    p.ReadOptional("fakeShadow", fakeShadow);
    p.ReadOptional("pointRaycast", pointRaycast);
    p.ReadOptional("rayLength", rayLength);
    ReadLayerMask(p, "colliderAllow", colliderAllow);
}

void ShadowFixed::Update() {
    const WorldInputs world = World();
    // The main world wins when both roots are active. With neither active the shadow is left just
    // as it is.
    const bool main = Shown(world.mainRoot), highScore = !main && Shown(world.highScoreRoot);
    if (!main && !highScore) return;
    if (world.phase == WorldPhase::BonusEffect) {
        SetActiveShadow(false);
        return;
    }
    const GameObject* origin = Below(gameObject(), pointRaycast);
    const PhysicsBridge* physics = scene().physics();
    // A missing origin or physics bridge gives nullopt as well, so it hides the shadow just like a
    // ray that meets nothing within rayLength.
    const auto hit = origin && physics ? physics->Raycast(origin->position(), {0, -1, 0}, rayLength, colliderAllow)
                                       : std::nullopt;
    if (!hit) {
        SetActiveShadow(false);
        return;
    }
    if (!shadow_) {
        // Made at the first hit and hung under the world's root, not under this object, so it does
        // not inherit this object's turning or scale. RemoveShadow is therefore needed to take it
        // away.
        shadow_ = scene().CreateObject("Shadow", highScore ? world.highScoreRoot : world.mainRoot);
        shadow_->SetLayer(gameObject().layer());
        shadow_->AddComponent<MeshRenderer>()->mesh = fakeShadow;
    } else if (!shadow_->activeSelf()) {
        shadow_->SetActive(true);
        return;
    }
    // Lifted 0.1 above the hit point, since a mesh lying exactly in the ground's plane would
    // flicker against it.
    shadow_->SetPosition(hit->point + glm::vec3(0, 0.1f, 0));
}

void ShadowFixed::RemoveShadow() {
    if (shadow_) scene().Destroy(shadow_);
    // Cleared so that the next hit builds a new shadow and does not touch the destroyed one.
    shadow_ = nullptr;
}

void ShadowFixed::SetActiveShadow(bool value) {
    if (shadow_) shadow_->SetActive(value);
}

void DestroyParticle::Configure(Params& p) {
    p.ReadOptional("sound", sound);
    p.ReadOptional("listSound", listSound);
    p.ReadOptional("timeMore", timeMore);
    p.ReadOptional("coinSound", coinSound);
}

std::span<const NamedMethod> DestroyParticle::NamedMethods() const {
    static const NamedMethod methods[] = {Named<&DestroyParticle::DestroyMe>("DestroyMe")};
    return methods;
}

void DestroyParticle::Start() {
    if (!listSound.empty()) {
        // The frame number varies the choice between spawns; two effects with the same seed and
        // list started in the same frame pick the same sound. The pick replaces whatever sound was
        // configured.
        Random pick(seed ^ static_cast<std::uint32_t>(Time().frameCount));
        sound = listSound[static_cast<std::size_t>(pick.Range(0, static_cast<int>(listSound.size())))];
    }
    if (!sound.empty()) {
        if (AudioClip* clip = Sounds().Find(sound)) PlayEffectSound(*clip, sound == coinSound);
        else log::Warn("effect '{}' names the sound '{}', which is not made", gameObject().name(), sound);
    }
    // A negative timeMore sets no timer, so the effect stays until something else destroys it.
    // Otherwise timeMore is added to the particle duration: 0.5 with a duration of 2 gives 2.5
    // seconds, and 0.5 without a particle system.
    if (timeMore < 0) return;
    const ParticleSystem* particles = gameObject().GetComponent<ParticleSystem>();
    Invoke("DestroyMe", timeMore + (particles ? particles->duration() : 0.0f));
}

void DestroyParticle::DestroyMe() { scene().Destroy(&gameObject()); }

void AutoDisableMe::Configure(Params& p) { p.ReadOptional("imageCheck", imageCheck); }

void AutoDisableMe::FixedUpdate() {
    const GameObject* target = Below(gameObject(), imageCheck);
    const Image* image = target ? target->GetComponent<Image>() : nullptr;
    // Switches off this component's own object, not the one imageCheck names. A missing target or
    // Image counts like an empty sprite.
    if (!image || image->sprite.empty()) gameObject().SetActive(false);
}

std::span<const NamedMethod> DisableMe::NamedMethods() const {
    static const NamedMethod methods[] = {Named<&DisableMe::DisableObjects>("DisableObjects")};
    return methods;
}

void DisableMe::DisableObjects() { gameObject().SetActive(false); }

} // namespace engine::render
