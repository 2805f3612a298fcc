/*
 * Ties the track pool's visibility to the page that carries CheckActiveMain, and keeps a
 * self-renewing timer for CallAniRandom. Start seeds the generator and books the first
 * PlayAnimation, and each PlayAnimation books the next.
 */
#include "ui/MenuDisplay.h"

#include <cstdint>
#include <string_view>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"

namespace {

void ShowPool(bool shown) {
    if (Modules::poolTerrains) Modules::poolTerrains->SetActive(shown);
}


// FNV-1a: the same seed for the same name on every platform.
std::uint64_t NameSeed(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return hash;
}

} // namespace

void CheckActiveMain::OnEnable() { ShowPool(true); }

void CheckActiveMain::OnDisable() { ShowPool(false); }

void CallAniRandom::Configure(engine::Params& p) {
    p.ReadOptional("nameTrigger", nameTrigger);
    p.ReadOptional("timeRandom", timeRandom);
}

void CallAniRandom::Start() {
    if (!myAnimator) myAnimator = gameObject().GetComponent<engine::Animator>();
    // Must come before ScheduleNext, which draws the first delay from this generator at once.
    random_.Seed(NameSeed(gameObject().name()));
    ScheduleNext();
}

std::span<const engine::NamedMethod> CallAniRandom::NamedMethods() const {
    static const engine::NamedMethod methods[] = {engine::Named<&CallAniRandom::PlayAnimation>("PlayAnimation")};
    return methods;
}

void CallAniRandom::PlayAnimation() {
    if (myAnimator && slots::Shown(&gameObject()) && slots::Shown(gameObject().parent()) && slots::Shown(Modules::containMainGame))
        myAnimator->SetTrigger(nameTrigger);
    // Booked even when the trigger was held back; otherwise one call on a hidden page would end
    // the chain for good.
    ScheduleNext();
}

// Booked by name, so the string must match the entry in NamedMethods.
void CallAniRandom::ScheduleNext() { Invoke("PlayAnimation", random_.Range(timeRandom.x, timeRandom.y)); }
