// Shared helpers on scene objects: a descendant by name, layers, and item models worn on a
// character's bones.
#include <glm/gtc/quaternion.hpp>

#include <optional>

#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/scene/Layers.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Params.h"
#include "engine/scene/Scene.h"

namespace {

void SetLayerOfTree(engine::GameObject& object, int layer, bool includeChildren) {
    object.SetLayer(layer);
    if (!includeChildren) return;
    for (engine::GameObject* child : object.children()) SetLayerOfTree(*child, layer, true);
}

// The attachment record for a body, read from the item template's ItemAddHero without
// making a copy of the item; nothing when the template has no ItemAddHero or no record.
std::optional<SetupItemBody> RecordFor(const engine::ObjectTemplate& item, std::string_view codeBody) {
    for (const engine::ComponentSpec& component : item.components) {
        if (component.type != "ItemAddHero") continue;
        ItemAddHero attachment;
        engine::Params params(component.params, item.name + ".ItemAddHero");
        attachment.Configure(params);
        for (const SetupItemBody& record : attachment.setupItem)
            if (record.codeBody == codeBody) return record;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

engine::GameObject* Modules::GetChildGameObject(engine::GameObject* obj, std::string_view name) {
    return obj ? obj->FindDescendant(name) : nullptr;
}

void Modules::SetLayer(engine::GameObject* parent, std::string_view layerName, bool includeChildren) {
    if (!parent) return;
    const int layer = engine::NameToLayer(layerName);
    if (layer < 0) {
        engine::log::Warn("no layer is named \"{}\"; {} keeps its layer", layerName, parent->name());
        return;
    }
    SetLayerOfTree(*parent, layer, includeChildren);
}

engine::GameObject* Modules::SetModelUseItem(engine::GameObject* tran, std::string_view codeBody,
                                             TemplateSlot itemAdd, std::string_view nameItem, bool autoScale) {
    if (!tran || !itemAdd) return nullptr;
    const std::optional<SetupItemBody> record = RecordFor(*itemAdd, codeBody);
    if (!record) return nullptr;
    // Only the first matching record counts: without its bone nothing is attached.
    engine::GameObject* bone = GetChildGameObject(tran, record->nameBoneAdd);
    if (!bone) return nullptr;

    engine::GameObject* copy = bone->scene().Instantiate(*itemAdd);
    copy->SetPosition(bone->position());
    copy->SetRotation(glm::quat(1, 0, 0, 0));
    copy->SetName(std::string(nameItem));
    copy->SetParent(bone);
    copy->SetLocalPosition(record->localPoint);
    copy->SetLocalEulerAngles(record->localAngle);
    if (autoScale) copy->SetLocalScale(copy->localScale() * record->localScale);
    return copy;
}

void Modules::RemoveModelUseItem(engine::GameObject* tran, std::string_view nameItem) {
    if (engine::GameObject* item = GetChildGameObject(tran, nameItem)) item->scene().Destroy(item);
}

engine::GameObject* Modules::HideModelUseItem(engine::GameObject* tran, std::string_view nameItem) {
    engine::GameObject* item = GetChildGameObject(tran, nameItem);
    if (item) item->SetActive(false);
    return item;
}
