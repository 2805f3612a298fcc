#pragma once
// Whether this run's frames are drawn. A headless run that draws nothing leaves out work whose
// only result is the picture (posing characters' bones); before anything looks at the scene as
// it would be drawn (the scene hash at the end of a run), `CatchUp` brings it up to date.
namespace engine {

class Scene;

namespace presentation {

bool FramesDrawn();  // true unless a run says otherwise
void SetFramesDrawn(bool drawn);
// Work that a kind of component leaves out while frames are not drawn, done when asked.
using CatchUpWork = void (*)(Scene&);
void AddCatchUp(CatchUpWork work);  // once per kind; adding it again changes nothing
void CatchUp(Scene& scene);

} // namespace presentation
} // namespace engine
