#pragma once
// A run's scene for the life-cycle tests: the game loop on the virtual clock with physics, a
// game state loaded from an in-memory store on a fixed date, the counted service calls from
// zero, and helpers that make the slots' objects (pages, panels, barriers).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameComponents.h"
#include "core/Modules.h"
#include "engine/base/DateTime.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Widgets.h"
#include "support/LabelText.h"

namespace lifecycletest {

class LifeCycleTest : public ::testing::Test {
protected:
    LifeCycleTest() {
        // The whole game's registration: the life cycle calls the interface through hooks.
        RegisterGameComponents();
        engine::GameLoop::ResetClock();
        engine::SetFixedStart(engine::LocalDateTime{2026, 3, 7, 10, 30, 0});
        engine::GameRandom().Seed(1);
        engine::device::SetLanguage(engine::SystemLanguage::English);
        engine::services::ResetCallCounts();
        Restart();
        loop.hooks().stepPhysics = [this](float dt) { physics.Step(dt); };
    }
    ~LifeCycleTest() override {
        Modules::Reset();
        engine::SetFixedStart(std::nullopt);
    }

    // A new process on the same store: initial values, then the start-up load.
    void Restart() {
        Modules::Reset();
        Modules::store = store.get();
        Modules::LoadDataSave();
    }
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) loop.Frame(engine::GameLoop::kVirtualFrame);
    }
    int Calls(std::string_view service, std::string_view operation) const {
        return engine::services::CallCount(service, operation);
    }

    // A page root with the "MainCamera" child its page sits on.
    engine::GameObject* Page(const std::string& name) {
        engine::GameObject* root = scene.CreateObject(name);
        scene.CreateObject("MainCamera", root);
        root->SetActive(false);
        return root;
    }
    // An object with a Label, under parent.
    engine::GameObject* LabelObject(const std::string& name, engine::GameObject* parent = nullptr) {
        engine::GameObject* object = scene.CreateObject(name, parent);
        object->AddComponent<engine::Label>();
        return object;
    }
    static std::string TextOf(const engine::GameObject* object) { return testsupport::TextOf(object); }

    std::unique_ptr<engine::KeyValueStore> store = engine::OpenMemoryStore();
    engine::Scene scene;
    engine::PhysicsBridge physics{scene};
    engine::GameLoop loop{scene, store.get()};
};

} // namespace lifecycletest
