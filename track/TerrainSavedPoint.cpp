// The track position saved at the end of a run, so the next run starts where this one ended
// (behind the menu, on a segment that may stand there).
#include <cmath>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"

// Codes from front to back, such as "A01;A02;A03". ChooseSegment takes one off the front for each
// forward placement until the text is empty.
std::string TerrainController::GetListCodeTerrainNow() const {
    std::string text;
    for (const TerrainInformation* segment : listShowTerrain) {
        if (!text.empty()) text += ';';
        text += segment->codeTerrain;
    }
    return text;
}

// Returns scene, code position, z of the first segment and ground height. It also refills
// listCodeTerrain, so read that only after this call.
glm::vec4 TerrainController::GetPointRunTerrain() {
    listCodeTerrain.clear();
    if (!IsNormalScene(indexScenesNow)) return glm::vec4(0);
    const std::vector<TerrainInformation*>* pool = ScenePool(indexScenesNow);
    const float x = static_cast<float>(indexScenesNow);
    const float w = groundNear ? groundNear() : 0.0f;
    // runCodeTerrain is the next position to be laid: at 7 with 5 segments in front, the first in
    // view is 2.
    float y = static_cast<float>(runCodeTerrain - maxShowTerrainFront);  // code position of the first in view
    if (y < 0) {
        const bool guide = Modules::gameGuide == "YES";
        // Undoes the wrap at the end of the list: 2 - 5 = -3 becomes 17 in a pool of 20. The guide
        // loops over its first maxShowTerrainFront positions, so there -3 becomes 2.
        y += static_cast<float>(guide ? maxShowTerrainFront : (pool ? static_cast<int>(pool->size()) : 0));
    }
    if (listShowTerrain.size() >= 2) {
        const TerrainInformation* first = listShowTerrain[0];
        const TerrainInformation* second = listShowTerrain[1];
        const int i = static_cast<int>(std::lround(y));
        // The second segment may be unsuitable if its near edge is far enough ahead: with length
        // 20 and destanShowMore 5, its centre must be at 15 or more.
        const bool keep = first->supportMenu &&
                          (second->supportMenu ||
                           second->gameObject().position().z >= second->lengthTerrain * 0.5f + destanShowMore);
        if (!keep) {
            if (first->supportMenu) {
                listCodeTerrain = GetListCodeTerrainNow();
                // With z at 0 the first segment is centred again, which pushes the unsuitable
                // second one ahead.
                return {x, static_cast<float>(i), 0, 0};
            }
            // Looks back for an earlier suitable segment. listCodeTerrain stays empty here, as the
            // codes in view would not match the new start.
            for (int j = i - 1; pool && j >= 0; --j) {
                if (static_cast<std::size_t>(j) >= pool->size()) continue;
                const TerrainInformation* candidate = (*pool)[static_cast<std::size_t>(j)];
                if (candidate && candidate->supportMenu) return {x, static_cast<float>(j), 0, 0};
            }
            return {x, -1, 0, 0};
        }
    }
    const float z = listShowTerrain.empty() ? 0.0f : listShowTerrain.front()->gameObject().position().z;
    listCodeTerrain = GetListCodeTerrainNow();
    return {x, y, z, w};
}

void UpdateIndexRunTerrain() {
    engine::Scene* scene = slots::GameScene();
    TerrainController* track = scene ? FindTrack(*scene) : nullptr;
    if (!track) return;
    const glm::vec4 point = track->GetPointRunTerrain();
    // A negative position means no suitable start was found, so the previously saved one stays
    // untouched.
    if (std::lround(point.y) < 0) return;
    Modules::indexTypeTerrain = static_cast<int>(std::lround(point.x));
    Modules::indexRunTerrain = static_cast<int>(std::lround(point.y));
    Modules::pointRunTerrain = point.z;
    Modules::pointHeroTerrain = point.w;
    // ResetTerrain reads these values back when it lays out the next run.
    Modules::listCodeTerrain = track->listCodeTerrain;
    Modules::SaveIndexTypeTerrain();
    Modules::SaveIndexRunTerrain();
    Modules::SavePointRunTerrain();
    Modules::SavePointHeroTerrain();
    Modules::SaveCodeRunTerrain();
}
