#include "run/HoverboardParts.h"

#include "core/Modules.h"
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
    const bool riding = boneControllSkis && Modules::GetChildGameObject(boneControllSkis, "Skis");
    const bool shown = !riding && Modules::totalSkis > 0;
    if (meshShowSkis->activeSelf() != shown) meshShowSkis->SetActive(shown);
}
