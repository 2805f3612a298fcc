#pragma once
// The segment pool: every segment the track will ever show, built once while the loading
// screen runs (one segment per physics step, so its bar can move) and kept for the whole
// process. The track controller only activates, moves and deactivates pool members.
//
// Scene s's pool holds one segment per position of its code list, in order, so a code that
// occurs twice gets two objects and a segment can stay in view while its code comes round
// again.
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
struct ObjectTemplate;
}
class TerrainInformation;

// The ordered segment codes of one scene, and its name (the look it shows).
struct ListCodeTerrain {
    std::vector<std::string> listTerrain;
    std::string name{};
};

// The pool segments of one scene, in the order of its codes. An entry is null where the code
// has no template.
struct ListUseTerrain {
    std::vector<TerrainInformation*> listTerrain;
};

class CreatePoolTerrains : public engine::Component {
public:
    std::vector<const engine::ObjectTemplate*> listTypeTerrain;  // every segment template
    std::vector<ListCodeTerrain> listSceneTerrain;              // code list of each scene
    std::vector<ListUseTerrain> listUseTerrain;                 // the built pool, per scene
    int totalObject = 0;  // segments to build: the sum of all code-list lengths
    int runTime = 0;      // segments built so far
    bool mesStart = false;
    int indexI = 0, indexJ = 0;  // scene and code position of the next segment to build
    std::vector<TerrainInformation*> listTerrainNow;  // built so far for scene indexI

    // The pool outlives the scene that builds it.
    void Awake() override;
    // Begins building (the loading screen calls it as it starts).
    void CallStart();
    // Building progress for the loading bar, 0 to 1; 1 for an empty pool.
    float GetPercent() const;
    // One segment per physics step while building.
    void FixedUpdate() override;

private:
    void BuildOne();
    void CloseFinishedScenes();
    const engine::ObjectTemplate* FindTemplate(const std::string& code) const;
    TerrainInformation* Build(const std::string& code);
    std::set<std::string> reported_;  // codes already logged as having no template
};

// The code a segment template carries (its TerrainInformation's codeTerrain); empty when the
// template is no segment.
std::string SegmentCode(const engine::ObjectTemplate& segment);
