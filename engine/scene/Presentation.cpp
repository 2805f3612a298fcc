/*
 * Keeps a process-wide drawn flag and a list of functions that CatchUp calls in the order they
 * were added.
 */
#include "engine/scene/Presentation.h"

#include <algorithm>
#include <vector>

namespace engine::presentation {
namespace {

bool gFramesDrawn = true;

// Made on first use, so AddCatchUp works even during static initialisation.
std::vector<CatchUpWork>& Work() {
    static std::vector<CatchUpWork> work;
    return work;
}

} // namespace

bool FramesDrawn() { return gFramesDrawn; }
void SetFramesDrawn(bool drawn) { gFramesDrawn = drawn; }

void AddCatchUp(CatchUpWork work) {
    if (std::find(Work().begin(), Work().end(), work) == Work().end()) Work().push_back(work);
}

void CatchUp(Scene& scene) {
    for (CatchUpWork work : Work()) work(scene);
}

} // namespace engine::presentation
