/*
 * Calls the registration of each component family, then adds SkinnedMeshRenderer::PoseAll as
 * catch-up work, so that bone poses left out in undrawn runs can be made up on request.
 */
#include "engine/scene/Registration.h"

#include "engine/anim/AnimatorLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Presentation.h"
#include "engine/widgets/Widgets.h"

namespace engine {

void RegisterEngineComponents() {
    RegisterPhysicsComponents();
    RegisterAudioComponents();
    render::RegisterRenderComponents();
    RegisterWidgetComponents();
    RegisterAnimComponents();
    presentation::AddCatchUp(render::SkinnedMeshRenderer::PoseAll);
}

} // namespace engine
