#pragma once
// A run for the autopilot's tests: the game loop on the virtual clock with physics, the
// game's hero, chaser and run camera, the track controller with its segment pool, the swipe
// recognition on the touch surface, and the autopilot feeding the input queue before each
// frame. The track is either the game's own content or segments described in a test in the
// content's format ({"code", "length", "pieces": [{"piece", "lane", "z"}]}) built from the
// game's piece library, so an obstacle is exactly the one the game places.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <deque>
#include <memory>
#include <vector>

#include "autopilot/Autopilot.h"
#include "core/Modules.h"
#include "engine/input/Input.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"

namespace autopilottest {

class AutopilotRun : public ::testing::Test {
protected:
    explicit AutopilotRun(bool touchSurface = true);
    ~AutopilotRun() override;

    // The game's track: every scene and segment of content/track.
    void UseGameTrack();
    // One scene of these segments, in order.
    void UseSegments(const std::vector<nlohmann::json>& descriptions);
    // The run under way: play, the track laid out, hero and chaser restarted.
    void StartRun();
    void RunSeconds(double seconds);
    bool Running() const { return Modules::statusGame == StatusGame::play; }

    std::unique_ptr<engine::KeyValueStore> store;
    engine::Scene scene;
    engine::GameLoop loop{scene};
    engine::PhysicsBridge bridge{scene};
    HeroController* hero = nullptr;
    EnemyController* chaser = nullptr;
    TerrainController* track = nullptr;
    autopilot::Autopilot pilot{scene};
    bool pilotOn = true;  // off: nobody plays, to show what a fixture does to a hero left alone
    // Every pointer event of the run, frame by frame, as the game received them.
    std::vector<std::vector<engine::input::PointerEvent>> events;

private:
    void BuildPool(CreatePoolTerrains& pool);
    std::deque<engine::ObjectTemplate> templates_;
};

// A segment of open road, `length` long, with these pieces ({"piece", "lane", "z"}).
nlohmann::json Segment(const std::string& code, float length, nlohmann::json pieces = nlohmann::json::array());

} // namespace autopilottest
