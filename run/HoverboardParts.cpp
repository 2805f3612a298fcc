/*
 * Sets up the boards' catalogue values, their edge sparks and the spare board on the hero's back.
 * Objects are looked up by configured names at run time, and a missing one is logged. The spare
 * board is created once and afterwards just shown or hidden, by comparing the ridden board and the
 * stock on each fixed step.
 */
#include "run/HoverboardParts.h"

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/RenderComponents.h"
#include "engine/scene/Params.h"
#include "engine/scene/Scene.h"

void SkisController::Configure(engine::Params& params) {
    params.ReadOptional("idSkis", idSkis);
    params.ReadOptional("costSkis", costSkis);
    params.ReadOptional("noteSkis", noteSkis);
    params.ReadOptional("iconSale", iconSale);
}

void PlaySparksSkis::Configure(engine::Params& params) {
    params.Read("parLeft", leftName_);
    params.Read("parRight", rightName_);
}

void PlaySparksSkis::PlayParticle(bool leftSide) {
    // A board's children are made after its components, so the edges are found on first use.
    if (!parLeft) parLeft = gameObject().FindDescendant(leftName_);
    if (!parRight) parRight = gameObject().FindDescendant(rightName_);
    engine::GameObject* edge = leftSide ? parLeft : parRight;
    if (!edge) engine::log::Warn("'{}': no sparks '{}' on the board", gameObject().name(), leftSide ? leftName_ : rightName_);
    // Switching off before on restarts an effect that is still running from an earlier call.
    slots::PlayParticles(edge, false);
    slots::PlayParticles(edge, true);
}

void CheckUseSkis::Configure(engine::Params& params) {
    params.ReadOptional("boneControllSkis", boneName_);
    params.ReadOptional("backBone", backBone_);
    engine::render::ReadModelName(params, "spareMesh", spareMesh_);
    params.ReadOptional("sparePoint", sparePoint_);
    params.ReadOptional("spareAngle", spareAngle_);
}

void CheckUseSkis::Start() {
    boneControllSkis = gameObject().FindDescendant(boneName_);
    engine::GameObject* back = gameObject().FindDescendant(backBone_);
    if (!boneControllSkis || !back) {
        engine::log::Warn("'{}': no bone '{}' or '{}' for the boards", gameObject().name(), boneName_, backBone_);
        // Leaves meshShowSkis null, which makes FixedUpdate return at once, so the hero simply has
        // no spare board.
        return;
    }
    meshShowSkis = scene().CreateObject("SpareBoard", back);
    meshShowSkis->SetLocalPosition(sparePoint_);
    meshShowSkis->SetLocalEulerAngles(spareAngle_);
    meshShowSkis->AddComponent<engine::render::MeshRenderer>()->mesh = spareMesh_;
    meshShowSkis->SetActive(false);
}

void CheckUseSkis::FixedUpdate() {
    if (!meshShowSkis) return;
    // Riding is read from the scene itself: a child named \"Skis\" under the bone means a board is
    // worn, so renaming that child would break this test.
    const bool riding = boneControllSkis && Modules::GetChildGameObject(boneControllSkis, "Skis");
    const bool shown = !riding && Modules::totalSkis > 0;
    // Touches the object only when the answer changes, not on each step.
    if (meshShowSkis->activeSelf() != shown) meshShowSkis->SetActive(shown);
}
