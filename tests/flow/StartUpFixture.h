#pragma once
// Launches of the game through its scenes, as a process would start them: the real screen
// templates of content/ui, a small segment set for the pool (twelve segments, built in
// twelve physics steps), and a store that outlives the launches.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "engine/base/Content.h"
#include "engine/base/DateTime.h"
#include "engine/base/Random.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/store/KeyValueStore.h"
#include "flow/SceneFlow.h"
#include "flow/StartUpRegistration.h"
#include "track/TrackContent.h"

namespace startuptest {

inline constexpr engine::LocalDateTime kFirstDay{2026, 3, 7, 10, 30, 0};

// One process's scene and loop.
struct Session {
    explicit Session(engine::KeyValueStore* store) : loop(scene, store) {
        loop.hooks().stepPhysics = [this](float dt) { physics.Step(dt); };
    }
    engine::Scene scene;
    engine::PhysicsBridge physics{scene};
    engine::SceneLoader loader{scene};
    engine::GameLoop loop;
};

class StartUpTest : public ::testing::Test {
protected:
    StartUpTest() {
        static const bool registered = [] {
            RegisterGameComponents();
            return true;
        }();
        (void)registered;
        std::string error;
        screens_ = LoadScreenTemplates(engine::content::Folder() / "ui", error);
        EXPECT_TRUE(screens_) << error;
        for (int i = 0; i < 12; ++i) {
            const std::string code = i % 2 ? "B" : "A";
            if (i < 2) {
                track_.library.Add({{"name", code},
                                    {"components",
                                     {{{"type", "TerrainInformation"}, {"codeTerrain", code}, {"lengthTerrain", 10}}}}},
                                   "test segment");
                track_.segments.push_back(track_.library.Find(code));
            }
            codes_.push_back(code);
        }
        track_.scenes.push_back(TrackScene{"Test", {}, codes_});
        engine::device::SetLanguage(engine::SystemLanguage::English);
        engine::device::SetScreen({480, 800});
        engine::services::ResetCallCounts();
        scene_flow::SetAcceptForPlayer(false);
    }
    ~StartUpTest() override {
        session.reset();
        Modules::Reset();
        engine::input::Reset();
        scene_flow::SetAcceptForPlayer(false);
        engine::SetFixedStart(std::nullopt);
    }

    // A new process on the same store, starting at the gate on the given day.
    void Launch(const engine::LocalDateTime& day = kFirstDay) {
        session.reset();
        Modules::Reset();
        Modules::store = store.get();
        engine::GameLoop::ResetClock();
        engine::SetFixedStart(day);
        engine::GameRandom().Seed(1);
        session = std::make_unique<Session>(store.get());
        scene_flow::Start(session->scene, session->loader, {screens_.get(), &track_});
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) session->loop.Frame(engine::GameLoop::kVirtualFrame);
    }
    // Runs until the condition holds (true) or `seconds` pass (false).
    template <typename Condition>
    bool RunUntil(Condition condition, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (condition()) return true;
            RunFrames(1);
        }
        return condition();
    }
    bool RunUntilScene(std::string_view name, double seconds = 10) {
        return RunUntil([&] { return scene_flow::ActiveScene() == name; }, seconds);
    }
    // A tap of the player at a point of the 480 x 800 reference screen (the test's screen).
    void Tap(float x, float y) {
        session->loop.hooks().beforeFrame = [x, y] {
            engine::input::Push(engine::input::PointerAction::Press, {x, y});
            engine::input::Push(engine::input::PointerAction::Release, {x, y});
        };
        RunFrames(1);
        session->loop.hooks().beforeFrame = nullptr;
    }
    engine::Scene& scene() { return session->scene; }
    std::size_t PoolSize() const { return codes_.size(); }

    std::unique_ptr<engine::KeyValueStore> store = engine::OpenMemoryStore();
    std::unique_ptr<Session> session;

private:
    std::unique_ptr<engine::TemplateLibrary> screens_;
    TrackContent track_;
    std::vector<std::string> codes_;
};

} // namespace startuptest
