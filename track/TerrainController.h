#pragma once
// The track controller. The hero never moves forward: every frame, after all other per-frame
// work, this slides the segments in view towards and past the hero, drops the one far enough
// behind and appends the next one from the scene's code list (with random replacements). It
// also switches scenes (themes) and runs the bonus scene, raises the world speed over time,
// turns scrolled distance into score, drives the strip of the next score-board opponent and
// works out the track position saved for the next run.
//
// One instance, on the main camera object. It never creates or destroys a segment: it only
// activates, moves and deactivates members of the pool (CreatePoolTerrains).
#include <glm/vec4.hpp>

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/ModulesTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class Scene;
}
class CreatePoolTerrains;
class TerrainInformation;

class TerrainController : public engine::Component {
public:
    // ---- tuning (the "track" section of the tuning file) ----
    int indexScenesNow = 0;
    std::vector<int> listIndexScenesNormal;  // scene numbers of the normal scenes (themes)
    std::vector<int> listIndexScenesBonus;   // scene numbers of the bonus scenes
    int maxShowTerrainFront = 4;  // segments in view (one more in a bonus scene)
    int maxShowTerrainBack = 4;   // segments laid out backwards when a bonus scene starts (+1)
    float numEditSpeed = 0.75f;   // scroll speed: units per second = this × speedGame × speedAddMoreUse
    float pointBySpeed = 1.0f;    // score per unit scrolled
    float timeChangeSpeed = 3.0f; // seconds between speed raises
    float stepSpeedMove = 0.001f; // added to speedGame per raise
    float destanShowMore = 15;    // distance behind the hero, beyond half a segment, where it drops
    float hideBarriersBehind = 1.5f; // distance behind the hero beyond which a passed barrier is not drawn
    float distanEffect = 3.0f;    // end-of-run slide: distance, and its per-frame step
    float speedEffect = 0.25f;
    float speedBonusStep = 0.75f; // bonus scene's rush: added to speedGame every timeBonusStep
    float timeBonusStep = 0.25f;  //   seconds, from timeShowChest on, until it reaches
    float maxSpeedBonus = 10.0f;  //   maxSpeedBonus
    // Replacements grow more likely as a run goes on: a segment's percentRan is tried in full
    // once the run has scrolled this far, in proportion before (0: in full from the start).
    float distanceFullRan = 0;
    // The effect shown when an opponent is passed, and its parent; nothing shows while unset.
    TemplateSlot effectAvatar = nullptr;
    ObjectSlot containEffectAvatar = nullptr;
    // The caption of the passing effect once every opponent is behind (set by the language).
    std::string captionBestScore = "BEST SCORE";
    // The hero's ground probe (GetGroundNear), for the saved position; 0 while unset.
    std::function<float()> groundNear;

    // ---- state ----
    int originMaxShowFront = 4, originMaxShowBack = 4;
    int runFront = 1;  // 1 forward, −1 while a bonus scene is laid out backwards
    std::vector<TerrainInformation*> listShowTerrain;  // in view, in placement order
    int runCodeTerrain = 0;      // code position of the next segment to place
    float pointCodeTerrain = 0;  // z of the first segment of a fresh layout
    std::string listCodeTerrain; // codes still to replay from a saved layout, joined by ";"
    CreatePoolTerrains* poolTerrains = nullptr;
    float oldSpeedGame = 1.0f;   // speedGame kept while a bonus scene is laid out
    int oldIndexScenesNow = -1;  // normal scene to return to after a bonus scene
    float pointFirst = 0;        // z of the first segment when the run ended
    float oldTimeEffect = 0, oldTimeLoad = 0;
    double distanceRun = 0;      // units scrolled forward in this run, outside the guide

    // Reads the tuning; the segment pool comes from the game state's poolTerrains slot.
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;
    // Barriers wholly behind the hero are not drawn; in runs that draw nothing this waits
    // until a frame is drawn or the scene is looked at.
    void ShowPassedBarriers();
    static void CatchUpPassedBarriers(engine::Scene& scene);

    // Lays out the track for a new run from the saved position.
    void ResetTerrain();
    // Changes to another normal scene; −1 draws one other than the current, and after a bonus
    // scene it returns to the scene left for it.
    void SetNewScene(int indexScene);
    // Starts a bonus scene: laid out backwards under a rising speed, then turned round.
    void SetBonusScene();
    // The position to save: (scene, code position, z of the first segment, ground height
    // under the hero); fills listCodeTerrain with the codes to replay.
    glm::vec4 GetPointRunTerrain();

    // The code list and pool of a scene, or nullptr when the scene number has none.
    const std::vector<std::string>* SceneCodes(int scene) const;
    const std::vector<TerrainInformation*>* ScenePool(int scene) const;

private:
    void AddNewTerrain(bool handleSafe);
    int ChooseSegment(const std::vector<TerrainInformation*>& pool);
    // The chance in percent, now, that a segment with this percentRan is replaced.
    int PercentRanNow(int percentRan) const;
    void TurnRound(bool handleSafe);
    std::string GetListCodeTerrainNow() const;
    void UpdateSpeedMap();
    void UpdateSpeedBack();
    void ClearView();
    void ShowFakeCity(bool show) const;
    bool IsNormalScene(int scene) const;
    bool FindPool();
    // The segments in view move together; their depths are kept in double precision here so
    // that hours of scrolling never open a gap between neighbours.
    void MoveView(float dz);
    void ShowAt(TerrainInformation* segment, double z);
    void DropFirst();
    std::vector<double> showPoint_;  // z of each segment of listShowTerrain
    // The score summed in double precision, so a long run's many small steps are not lost to
    // rounding; taken over again whenever scorePlayer was set elsewhere (a new run).
    double scoreRun_ = 0;

    // Per-frame steps (TerrainScroll.cpp).
    void SlideAfterGameOver();
    void Scroll();  // slides the segments in view, recycles and scores
    void Recycle();
    void ShowScore() const;
    void UpdateOpponentStrip();
    void CreateEffectAvatar(const std::string& picture, const std::string& name);
    void LoadImage(const std::string& url);
};

// Applies the "track" section of the tuning file to the controller; returns one line naming
// the file and the field when a value is malformed (the controller keeps its defaults).
std::string ApplyTrackTuning(TerrainController& controller);

// The track controller on the scene's main camera, or nullptr.
TerrainController* FindTrack(engine::Scene& scene);

// Saves where the next run starts (segment kind, index, offsets and the segments on view),
// read from the game scene's track; nothing outside a scene or before the track has a
// position to give.
void UpdateIndexRunTerrain();
