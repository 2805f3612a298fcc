/*
 * Loads named looks and fades the render settings from one to another. ShowLook records the
 * settings of that moment, the target look and the start time in a single shared fade; FollowLook
 * then blends between the two ends from the time passed and writes the result into the settings.
 * It has to be called for each frame while a fade runs, and does nothing once the fade has ended.
 */
#include "engine/render/Looks.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/base/Time.h"
#include "engine/render/ContentFiles.h"
#include "engine/render/ModelParts.h"
#include "engine/scene/Params.h"

namespace engine::render {
namespace {

using nlohmann::json;

// Returns an empty text on success, else the error. The name is read first so that later errors
// can say which look they are about.
std::string ReadLook(const json& node, const std::string& where, Look& look) {
    Params p(node, where);
    p.Read("name", look.name);
    if (!p.ok()) return p.error();
    const std::string at = where + ": " + look.name;
    const std::pair<const char*, glm::vec3*> colours[] = {
        {"skyTop", &look.skyTop},       {"skyHorizon", &look.skyHorizon}, {"skyBottom", &look.skyBottom},
        {"clouds", &look.clouds},       {"backdrop", &look.backdrop},     {"fog", &look.fog},
        {"sun", &look.sun},             {"ambientSky", &look.ambientSky}, {"ambientGround", &look.ambientGround}};
    // Unknown keys are refused before missing ones are looked for, so a misspelt colour is
    // reported by the name it has in the file.
    for (const auto& [key, value] : node.items()) {
        if (key == "name" || key == "sunDirection") continue;
        const auto known = std::find_if(std::begin(colours), std::end(colours), [&](const auto& c) { return key == c.first; });
        if (known == std::end(colours)) return fmt::format("{}.{} is not a known field", at, key);
    }
    for (const auto& [key, target] : colours) {
        if (!node.contains(key)) return fmt::format("{}.{} is missing", at, key);
        const auto colour = ParseColor(node[key]);
        if (!colour) return fmt::format("{}.{} is not a colour", at, key);
        *target = glm::vec3(*colour);
    }
    // The only field that may be left out; the look then keeps its default direction.
    Params d(node, at);
    d.ReadOptional("sunDirection", look.sunDirection);
    if (!d.ok()) return d.error();
    // A direction this short cannot be normalized, which FollowLook does with it.
    if (glm::length(look.sunDirection) < 1e-6f) return at + ".sunDirection is zero";
    return {};
}

struct Fade {
    std::string target;
    RenderSettings from;  // colours at the start of the fade
    Look to;
    double start = 0;
    float seconds = 0;
    bool active = false;
};

Fade& CurrentFade() {
    static Fade fade;
    return fade;
}

} // namespace

std::string LookLibrary::LoadFolder(const std::filesystem::path& folder) {
    return LoadNamedEntries(folder, entries_, ReadLook);
}

LookLibrary& Looks() {
    static LookLibrary library;
    return library;
}

void ApplyLook(const Look& look, RenderSettings& s) {
    s.skyTop = look.skyTop;
    s.skyHorizon = look.skyHorizon;
    s.skyBottom = look.skyBottom;
    s.cloudColor = look.clouds;
    // A look has no alpha for the backdrop, so the one in the settings stays.
    s.backdropColor = glm::vec4(look.backdrop, s.backdropColor.a);
    s.fogColor = look.fog;
    s.sunColor = look.sun;
    s.sunDirection = look.sunDirection;
    s.ambientSky = look.ambientSky;
    s.ambientGround = look.ambientGround;
}

bool ShowLook(std::string_view name, float seconds) {
    const Look* look = Looks().Find(name);
    if (!look) return false;
    Fade& fade = CurrentFade();
    fade.target = look->name;
    // Taken from the settings and not from the previous look, so a call in the middle of a fade
    // goes on from the blended colours without a jump.
    fade.from = Settings();
    fade.to = *look;
    fade.start = Time().unscaledTime;
    fade.seconds = std::max(seconds, 0.0f);
    fade.active = true;
    // Applies the first step now; with 0 seconds this already completes the fade.
    FollowLook();
    return true;
}

const std::string& CurrentLook() { return CurrentFade().target; }

void FollowLook() {
    Fade& fade = CurrentFade();
    if (!fade.active) return;
    // With a fade of 1.5 seconds, 0.6 seconds after the start gives t = 0.4. A length of 0 skips
    // the division and goes straight to the end.
    const float t = fade.seconds > 0
                        ? std::clamp(static_cast<float>((Time().unscaledTime - fade.start) / fade.seconds), 0.0f, 1.0f)
                        : 1.0f;
    // Starting from a copy of the old settings gives the look's values the same field names and
    // types as the ones they are mixed with.
    RenderSettings target = fade.from;
    ApplyLook(fade.to, target);
    RenderSettings& s = Settings();
    s.skyTop = glm::mix(fade.from.skyTop, target.skyTop, t);
    s.skyHorizon = glm::mix(fade.from.skyHorizon, target.skyHorizon, t);
    s.skyBottom = glm::mix(fade.from.skyBottom, target.skyBottom, t);
    s.cloudColor = glm::mix(fade.from.cloudColor, target.cloudColor, t);
    // Alpha is read from the live settings, so a change made to it during the fade is not undone.
    s.backdropColor = glm::vec4(glm::mix(glm::vec3(fade.from.backdropColor), glm::vec3(target.backdropColor), t), s.backdropColor.a);
    s.fogColor = glm::mix(fade.from.fogColor, target.fogColor, t);
    s.sunColor = glm::mix(fade.from.sunColor, target.sunColor, t);
    // Both ends are normalized first so that their lengths don't weight the blend, and the mix
    // again because it falls short of length 1.
    s.sunDirection = glm::normalize(glm::mix(glm::normalize(fade.from.sunDirection), glm::normalize(target.sunDirection), t));
    s.ambientSky = glm::mix(fade.from.ambientSky, target.ambientSky, t);
    s.ambientGround = glm::mix(fade.from.ambientGround, target.ambientGround, t);
    // From here on the settings are left alone until the next ShowLook.
    if (t >= 1) fade.active = false;
}

} // namespace engine::render
