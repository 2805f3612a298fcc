/*
 * Copies one segment template per physics step until every scene's code list has a matching list
 * of hidden segments. CallStart resets the counters and arms FixedUpdate, which builds at the
 * cursor (indexI, indexJ) while runTime is below totalObject. Built segments gather in
 * listTerrainNow and move to listUseTerrain once their scene is complete, so both scene lists
 * share the same indices. The code lists must stay unchanged from CallStart to the last step,
 * because the total and the cursor depend on them.
 */
#include "track/CreatePoolTerrains.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "track/TerrainInformation.h"

std::string SegmentCode(const engine::ObjectTemplate& segment) {
    for (const engine::ComponentSpec& entry : segment.components) {
        if (entry.type != "TerrainInformation") continue;
        const auto it = entry.params.find("codeTerrain");
        // A segment entry whose codeTerrain is absent or not a string counts as "A00".
        return it != entry.params.end() && it->is_string() ? it->get<std::string>() : std::string("A00");
    }
    return {};
}

void CreatePoolTerrains::Awake() {
    if (!gameObject().parent()) scene().KeepAcrossScenes(&gameObject());
}

void CreatePoolTerrains::CallStart() {
    indexI = indexJ = runTime = 0;
    totalObject = 0;
    for (const ListCodeTerrain& scene : listSceneTerrain) totalObject += static_cast<int>(scene.listTerrain.size());
    listTerrainNow.clear();
    listUseTerrain.clear();
    mesStart = true;
    CloseFinishedScenes();  // scenes without codes get their (empty) pool at once
}

float CreatePoolTerrains::GetPercent() const {
    if (totalObject <= 0) return 1.0f;
    return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

void CreatePoolTerrains::FixedUpdate() {
    if (mesStart && runTime < totalObject) BuildOne();
}

void CreatePoolTerrains::BuildOne() {
    const auto& codes = listSceneTerrain[static_cast<std::size_t>(indexI)].listTerrain;
    const std::string& code = codes[static_cast<std::size_t>(indexJ)];
    listTerrainNow.push_back(Build(code));
    // Counts a code without a template too, so progress still reaches 1.
    ++runTime;
    ++indexJ;
    CloseFinishedScenes();
}

// Hands every scene whose codes are all built over to listUseTerrain.
void CreatePoolTerrains::CloseFinishedScenes() {
    // A loop, because empty scenes may follow: with list sizes 2, 0 and 3, the second build closes
    // scenes 0 and 1 and leaves indexI at 2.
    while (static_cast<std::size_t>(indexI) < listSceneTerrain.size() &&
           static_cast<std::size_t>(indexJ) >= listSceneTerrain[static_cast<std::size_t>(indexI)].listTerrain.size()) {
        listUseTerrain.push_back(ListUseTerrain{std::move(listTerrainNow)});
        listTerrainNow.clear();
        indexJ = 0;
        ++indexI;
    }
}

const engine::ObjectTemplate* CreatePoolTerrains::FindTemplate(const std::string& code) const {
    // The first match wins. An empty code is refused because SegmentCode returns it for templates
    // that are no segment.
    for (const engine::ObjectTemplate* t : listTypeTerrain)
        if (t && !code.empty() && SegmentCode(*t) == code) return t;
    return nullptr;
}

TerrainInformation* CreatePoolTerrains::Build(const std::string& code) {
    const engine::ObjectTemplate* source = FindTemplate(code);
    if (!source) {
        if (reported_.insert(code).second)
            engine::log::Error("track: segment code '{}' has no template; it is skipped", code);
        return nullptr;
    }
    engine::GameObject* copy = scene().Instantiate(*source, &gameObject());
    auto* info = copy->GetComponent<TerrainInformation>();
    info->GetStart();
    copy->SetActive(false);
    return info;
}
