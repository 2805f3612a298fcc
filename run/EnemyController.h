#pragma once
// The chaser behind the hero. It replays the hero's path and state with a fixed delay of
// physics steps (shifted by the offset taken at restart) and stands near or far behind it by
// the game state's distanceEnemy (1 near, 2 far, 0 caught): a change makes it glide to its near
// or far point with a siren; while far it is hidden. When the run ends it plays a stun clip,
// or after a catch an attack clip. The main page makes a new chaser from its template for
// every run.
#include <glm/vec3.hpp>

#include <deque>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "run/HeroTypes.h"

namespace engine {
class Animation;
}
class HeroController;

class EnemyController : public engine::Component {
public:
    // ---- from the template ----
    engine::Animation* aniEnemy = nullptr;
    std::string aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart;
    std::vector<std::string> clipNames;   // the chaser's clips and their lengths (seconds at speed 1)
    std::vector<float> clipLengths;
    float numEditSpeed = 0.75f;
    int timeDelayFollow = 10;  // delay of the copied path, in physics steps
    bool playAudio = true;
    int speedMoveNearFar = 15;  // glide speed before scaling by speedGame
    float pointZNear = 0, pointZFar = 0, pointX = 0;

    // ---- state ----
    StatusHero mesRunAniNow = StatusHero::run;  // the hero state shown now
    StatusHero mesRunAniOld = StatusHero::run;  // the state last started as a clip
    glm::vec3 detalPoint{0};                    // hero minus chaser, taken at restart
    std::deque<glm::vec3> stepHero;             // the hero's recorded positions, oldest first
    std::deque<StatusHero> aniHero;             // and states
    int oldDistanceEnemy = 1;
    bool mesMoveNearFar = false;
    bool overGame = false;
    HeroController* myHero = nullptr;
    glm::vec3 pointNewEnemy{0};
    float speedMove = 1.0f;
    float pointFinalMove = 1.0f;
    int sightCheckMove = 1;

    void Configure(engine::Params& params) override;
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

    // A run or a revival: the recording emptied and the chaser put at its near or far point.
    void ReStart(bool firstStart);
    // Jumps to the near or far point; x is pointX when newPointX, else the current x.
    void SetNearFarPoint(bool newPointX);
    void ShowMesh();
    void HideMesh();
    // Plays a clip for the menu and the intro; returns its playing time (0 when missing).
    float CallAniMenu(const std::string& clip, float speedAni);

private:
    void CallAniNew(const std::string& clip, StatusHero shown, bool loop, float speedMore, float speedAdd,
                    float maxSpeed);
    void StartGlide();
    void PlayStateClip(StatusHero state);
    void SetMeshShown(bool shown);
};

// The run's chaser (the first object tagged "Enemy" that carries one), or nullptr.
EnemyController* FindChaser(engine::Scene& scene);
