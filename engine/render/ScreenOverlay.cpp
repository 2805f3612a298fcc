/*
 * Holds the one overlay source in a function-local static, built on first use; while it is empty,
 * each frame gets a default overlay, whose zero alphas make Shown() false.
 */
#include "engine/render/ScreenOverlay.h"

namespace engine::render {
namespace {

std::function<ScreenOverlay(double)>& Source() {
    static std::function<ScreenOverlay(double)> source;
    return source;
}

} // namespace

void SetOverlaySource(std::function<ScreenOverlay(double now)> source) { Source() = std::move(source); }

ScreenOverlay OverlayAt(double now) { return Source() ? Source()(now) : ScreenOverlay{}; }

} // namespace engine::render
