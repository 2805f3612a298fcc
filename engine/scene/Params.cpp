/*
 * Checks and converts the JSON values of one component, and keeps the first problem as a message
 * with its path. A conversion writes its output only after the whole value has passed, so a
 * malformed value leaves the default in place.
 */
#include "engine/scene/Params.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

void Params::Fail(std::string_view key, std::string_view why) {
    // Later failures are dropped, so the message names the first one.
    if (error_.empty()) error_ = fmt::format("{}.{} {}", context_, key, why);
}

void Params::FailOnUnread(std::initializer_list<std::string_view> handled) {
    // After an error Get returns before noting its key, so keys that are in fact known would look
    // unread here.
    if (!ok() || !values_.is_object()) return;
    for (const auto& [key, value] : values_.items()) {
        if (std::find(handled.begin(), handled.end(), key) != handled.end()) continue;
        if (std::find(seen_.begin(), seen_.end(), key) == seen_.end()) return Fail(key, "is not a known field");
    }
}

bool Params::Convert(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    out = v.get<float>();
    return true;
}

bool Params::Convert(const nlohmann::json& v, int& out) {
    // Stricter than the float version: 3 is accepted by both, 3.0 only as a float.
    if (!v.is_number_integer()) return false;
    out = v.get<int>();
    return true;
}

bool Params::Convert(const nlohmann::json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

bool Params::Convert(const nlohmann::json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}

bool Params::Convert(const nlohmann::json& v, glm::vec2& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

bool Params::Convert(const nlohmann::json& v, glm::vec3& out) {
    if (!v.is_array() || v.size() != 3) return false;
    for (const auto& x : v)
        if (!x.is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

} // namespace engine
