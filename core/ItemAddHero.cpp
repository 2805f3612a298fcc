/*
 * Turns a template's parallel lists into one attachment record per index, and registers the
 * component under the name templates use.
 */
#include "core/ItemAddHero.h"

#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Params.h"

void ItemAddHero::Configure(engine::Params& params) {
    std::vector<std::string> codeBody, nameBoneAdd;
    std::vector<glm::vec3> localPoint, localAngle, localScale;
    params.Read("codeBody", codeBody);
    params.Read("nameBoneAdd", nameBoneAdd);
    params.Read("localPoint", localPoint);
    params.Read("localAngle", localAngle);
    params.Read("localScale", localScale);
    if (!params.ok()) return;
    const std::size_t count = codeBody.size();
    if (nameBoneAdd.size() != count || localPoint.size() != count || localAngle.size() != count ||
        localScale.size() != count)
        return params.Fail("codeBody", "and the other record lists differ in length");
    // Reached only after every check has passed, so a failed read or unequal lengths leave the
    // earlier records untouched. Entry 1 of all five lists forms record 1.
    setupItem.clear();
    for (std::size_t i = 0; i < count; ++i)
        setupItem.push_back({codeBody[i], nameBoneAdd[i], localPoint[i], localAngle[i], localScale[i]});
}

void RegisterCoreComponents() { engine::ComponentRegistry::Global().Register<ItemAddHero>("ItemAddHero"); }
