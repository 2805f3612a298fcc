/*
 * Holds the process's one clock, built on the first call.
 */
#include "engine/base/Time.h"

namespace engine {

FrameTime& Time() {
    static FrameTime clock;
    return clock;
}

} // namespace engine
