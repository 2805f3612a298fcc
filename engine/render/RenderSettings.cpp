/*
 * Holds the single RenderSettings object, created on the first call and shared by all callers.
 */
#include "engine/render/RenderSettings.h"

namespace engine::render {

RenderSettings& Settings() {
    static RenderSettings settings;
    return settings;
}

} // namespace engine::render
