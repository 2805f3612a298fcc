/*
 * Reads what kind of obstacle this is and settles which object stands for it. Configure keeps the
 * parent as a path, and Awake looks it up.
 */
#include "track/BarrierInformation.h"

#include <array>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "track/SegmentPiece.h"

namespace {

// Content names the members of both enumerations; their numbers are the position here.
constexpr std::array<std::string_view, 4> kTypeBarrierNames = {"normal", "alwaysFall", "neverFall", "slowSpeed"};
constexpr std::array<std::string_view, 4> kTypeFallingNames = {"front", "back", "backScene", "policeCatch"};

// A missing or empty name leaves the default in place, and an unknown one is reported through
// Fail.
template <typename Enum>
void ReadMember(engine::Params& params, std::string_view key, const std::array<std::string_view, 4>& names,
                Enum& out) {
    std::string name;
    params.ReadOptional(key, name);
    if (name.empty()) return;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) {
            // The position becomes the value, so "neverFall" at index 2 gives
            // TypeBarrier::neverFall. Reordering a table or renumbering its enumeration breaks
            // this without a compile error.
            out = static_cast<Enum>(i);
            return;
        }
    params.Fail(key, "names no such kind");
}

} // namespace

void BarrierInformation::Configure(engine::Params& params) {
    params.ReadOptional("supportSkis", supportSkis);
    ReadMember(params, "typeBarrier", kTypeBarrierNames, typeBarrier);
    ReadMember(params, "typeFalling", kTypeFallingNames, typeFalling);
    params.ReadOptional("isWallLeft", isWallLeft);
    params.ReadOptional("isWallRight", isWallRight);
    params.ReadOptional("neverDestroy", neverDestroy);
    params.ReadOptional("parentBarrier", parentPath_);
}

void BarrierInformation::Awake() {
    // A parent assigned beforehand wins over the path.
    if (parentBarrier) return;
    if (!parentPath_.empty()) {
        parentBarrier = FindByPath(gameObject(), parentPath_);
        if (!parentBarrier)
            engine::log::Warn("barrier '{}': parentBarrier '{}' names no object; using the barrier itself",
                              gameObject().name(), parentPath_);
    }
    // After Awake the pointer is never null, even when the path found nothing.
    if (!parentBarrier) parentBarrier = &gameObject();
}
