#pragma once
// A run in a test: the game loop on the virtual clock with physics, the game's own hero,
// chaser and run camera from the character content, and a small track built in the test:
// segments of three ground lanes and two side walls, with obstacles placed by lane and depth,
// slid towards the hero at the world speed as the track does. Input comes from an input
// script through the swipe recognition, or from direct calls.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "engine/input/InputScript.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "run/CameraController.h"
#include "run/CharacterContent.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "support/GameCharacters.h"
#include "track/BarrierInformation.h"

namespace runtest {

using testsupport::GameCharacters;

// An obstacle on a test segment: a unit box scaled to `size`, standing on the ground
// (its bottom at `bottom`), centred on a lane at depth z within the segment.
struct Obstacle {
    int lane = 0;
    float z = 0;
    glm::vec3 size{4.1f, 1.2f, 0.6f};
    float bottom = 0;
    TypeBarrier typeBarrier = TypeBarrier::normal;
    TypeFalling typeFalling = TypeFalling::front;
};
inline Obstacle LowBarrier(int lane, float z) { return {lane, z, {4.1f, 1.2f, 0.6f}, 0}; }
inline Obstacle HighBarrier(int lane, float z) { return {lane, z, {4.1f, 1.8f, 0.5f}, 1.6f}; }
// A long low block the hero can land on and run along.
inline Obstacle LowBlock(int lane, float z, float length) { return {lane, z, {4.1f, 1.2f, length}, 0}; }
inline Obstacle SideBlock(int lane, float z, float length) { return {lane, z, {4.1f, 3.2f, length}, 0}; }

// Moves the test segments like the track: towards the hero at 19.2 × speedGame × speedAddMoreUse
// units a second (about 15 at the start of a run), in play and on the bonus road.
class TestTrack : public engine::Component {
public:
    std::vector<engine::GameObject*> segments;
    void LateUpdate() override;
};

class RunTest : public ::testing::Test {
protected:
    RunTest();
    ~RunTest() override;

    // A segment starting `start` ahead of the hero, `length` long; `ground` false leaves a gap.
    engine::GameObject* AddSegment(float start, float length, const std::vector<Obstacle>& obstacles = {},
                                   bool ground = true);
    // Open road: four 40-unit segments from 20 behind the hero, `first` on the first.
    void OpenRoad(const std::vector<Obstacle>& first = {});
    // The run under way: state play, hero and chaser restarted, the camera following.
    void StartRun();
    void UseScript(const std::string& text);

    void RunFrames(int frames);
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Runs until the condition holds or `seconds` pass; returns the seconds it took (or -1).
    template <typename Condition>
    double RunUntil(Condition condition, double seconds) {
        for (int frame = 1; frame <= static_cast<int>(seconds * 60.0 + 0.5); ++frame) {
            RunFrames(1);
            if (condition()) return frame / 60.0;
        }
        return -1;
    }
    glm::vec3 HeroPosition() const { return heroObject->position(); }
    float HeroX() const { return HeroPosition().x; }
    float HeroY() const { return HeroPosition().y; }
    // The highest |z| the hero had at a frame's end since the run started.
    float maxAbsZ = 0;

    engine::Scene scene;
    engine::GameLoop loop{scene};
    engine::PhysicsBridge bridge{scene};
    std::unique_ptr<engine::KeyValueStore> store;
    engine::GameObject* heroObject = nullptr;
    HeroController* hero = nullptr;
    EnemyController* chaser = nullptr;
    CameraController* camera = nullptr;
    TestTrack* track = nullptr;
    engine::GameObject* saveMeBox = nullptr;  // the save-me dialog's box, hidden until offered

private:
    std::unique_ptr<engine::input::ScriptPlayer> script_;
};

} // namespace runtest
