#pragma once
// Methods a component lets others schedule by name ("CheckProgress", "UpdateRooms").
//
// A component lists them once, next to its class:
//
//     std::span<const engine::NamedMethod> NamedMethods() const override {
//         static const engine::NamedMethod methods[] = {
//             engine::Named<&Hero::CheckCeintBlock>("CheckCeintBlock"),
//         };
//         return methods;
//     }
//
// Scheduling a name that is not in the table is a programming error and stops the game at
// once, so a misspelt name is found the first time it runs, never silently ignored.
#include <span>
#include <string_view>

namespace engine {

class Component;

struct NamedMethod {
    std::string_view name;
    void (*call)(Component&);
};

namespace detail {
template <typename T> struct MemberOf;
template <typename C> struct MemberOf<void (C::*)()> { using Class = C; };
} // namespace detail

template <auto Method>
constexpr NamedMethod Named(std::string_view name) {
    using Class = typename detail::MemberOf<decltype(Method)>::Class;
    return NamedMethod{name, [](Component& c) { (static_cast<Class&>(c).*Method)(); }};
}

} // namespace engine
