#pragma once
// Tuning values of one component in a content file, read with checks. The first missing or
// malformed value is remembered with its path, so loading can stop with one message that
// names the file and the field instead of building half a world. The keys looked at are
// remembered too: FailOnUnread turns a key nobody reads (a misspelt one) into that message.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Params {
public:
    Params(const nlohmann::json& values, std::string context) : values_(values), context_(std::move(context)) {}

    // A value that must be present.
    template <typename T>
    void Read(std::string_view key, T& out) { Get(key, out, true); }
    // A value that keeps its default when absent (but must be well formed when present).
    template <typename T>
    void ReadOptional(std::string_view key, T& out) { Get(key, out, false); }
    bool Has(std::string_view key) {
        seen_.emplace_back(key);
        return values_.is_object() && values_.contains(key);
    }
    // The raw value of a key that is present (see Has), for nested objects a reader walks itself.
    const nlohmann::json& At(std::string_view key) {
        seen_.emplace_back(key);
        return values_.at(std::string(key));
    }
    // Fails on the first key of the object that nothing has read or asked about, unless the
    // caller handles it elsewhere (`handled`, such as a component's "type").
    void FailOnUnread(std::initializer_list<std::string_view> handled = {});

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void Fail(std::string_view key, std::string_view why);

private:
    template <typename T>
    void Get(std::string_view key, T& out, bool required);
    bool Convert(const nlohmann::json& v, float& out);
    bool Convert(const nlohmann::json& v, int& out);
    bool Convert(const nlohmann::json& v, bool& out);
    bool Convert(const nlohmann::json& v, std::string& out);
    bool Convert(const nlohmann::json& v, glm::vec2& out);
    bool Convert(const nlohmann::json& v, glm::vec3& out);
    template <typename T>
    bool Convert(const nlohmann::json& v, std::vector<T>& out) {
        if (!v.is_array()) return false;
        std::vector<T> items(v.size());
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!Convert(v[i], items[i])) return false;
        out = std::move(items);
        return true;
    }

    const nlohmann::json& values_;
    std::string context_;
    std::string error_;
    std::vector<std::string> seen_;
};

template <typename T>
void Params::Get(std::string_view key, T& out, bool required) {
    if (!ok()) return;
    if (!Has(key)) {
        if (required) Fail(key, "is missing");
        return;
    }
    if (!Convert(values_.at(std::string(key)), out)) Fail(key, "has the wrong type");
}

} // namespace engine
