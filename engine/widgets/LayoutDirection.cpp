/*
 * Holds one program-wide source function and calls it afresh on every query, so a changed answer
 * shows at once.
 */
#include "engine/widgets/LayoutDirection.h"

namespace engine {
namespace {

LayoutDirectionSource& Source() {
    static LayoutDirectionSource source = nullptr;
    return source;
}

} // namespace

void SetLayoutDirectionSource(LayoutDirectionSource source) { Source() = source; }

LayoutDirection InterfaceDirection() { return Source() ? Source()() : LayoutDirection::LeftToRight; }

} // namespace engine
