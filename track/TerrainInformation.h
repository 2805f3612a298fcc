#pragma once
// One track segment: what the track controller needs to know about it (code, length,
// replacement codes, whether it may stand behind the menu) and the contents it owns.
//
// Segments are pooled and reused endlessly. When the pool builds a segment, GetStart records
// every shown and alternative object with its authored local position; every placement puts
// them all back (shown objects shown and re-armed, alternatives hidden), either at once or
// ten objects a frame so that recycling during play never costs a burst.
#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Collider;
namespace render {
class MeshRenderer;
}
} // namespace engine

class TerrainInformation : public engine::Component {
public:
    // ---- set per segment template ----
    std::string codeTerrain = "A00";
    float lengthTerrain = 5;                  // along z; the segment spans its z ± half of it
    std::vector<std::string> listTerrainRan;  // codes that may replace this segment
    int percentRan = 0;                       // chance that a replacement is tried
    bool supportMenu = true;                  // may be the first segment seen behind the menu
    // How much the segment asks of the player: "rest" (coins only), "easy", "medium", "hard";
    // empty when ungraded (the bonus road). Content data, read by its checks.
    std::string gradeTerrain;
    // Scene objects, named in content by paths from the segment (see FindByPath).
    engine::GameObject* objectTwoSide = nullptr;    // decoration hidden at the lowest effect level
    engine::GameObject* containDisplays = nullptr;  // children: shown objects
    engine::GameObject* containInsteads = nullptr;  // children: alternative objects
    engine::GameObject* coinDisplays = nullptr;     // children: groups of shown coins
    engine::GameObject* coinInsteads = nullptr;     // children: groups of alternative coins
    std::vector<engine::GameObject*> listObjectChilds;  // more shown objects, or groups of them

    // ---- filled by GetStart ----
    std::vector<engine::GameObject*> listDisplays, listInsteads;
    std::vector<glm::vec3> listOriginPointDisplays, listOriginPointInsteads;
    int runReset = 0;     // position in the list being restored
    int typeReset = 0;    // 0 while alternatives are restored, 1 while shown objects are
    bool startReset = false;
    int handelPerTime = 10;  // objects restored per frame in a spread-out restore

    void Configure(engine::Params& params) override;

    // Collects the lists and authored positions; the pool calls it once, right after building.
    void GetStart();
    // Restores the contents for a new placement: at once, or spread over the next frames when
    // handleSafe is true.
    void Restart(bool handleSafe);
    // The spread-out restore.
    void Update() override;
    // The barriers the hero has left behind would sweep across the bottom of the picture,
    // under the HUD: their meshes go out once a whole barrier lies further than `behind`
    // behind the hero, and come back once it is nearer again (the bonus road's layout runs
    // backwards into view).
    void ShowPassedBarriers(float behind);

private:
    struct BarrierLook {
        engine::GameObject* object = nullptr;
        std::vector<const engine::Collider*> parts;
        std::vector<engine::render::MeshRenderer*> meshes;
    };
    std::vector<BarrierLook> barrierLooks_;

    void HideInstead(std::size_t index);
    void ShowDisplay(std::size_t index);

    std::string twoSidePath_, displaysPath_, insteadsPath_, coinDisplaysPath_, coinInsteadsPath_;
    std::vector<std::string> objectChildPaths_;
};
