#pragma once
// Real screens of content/ui in a test: a canvas holding a bare main page, screens placed on it
// from a template library, the game loop on the virtual clock with physics and an in-memory
// store, and taps and the back key fed through engine::input like a player's. A fixture built
// on it loads what its screens need, places them and publishes them into their slots.
#include <gtest/gtest.h>

#include "engine/web/WebBackend.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Widgets.h"

namespace testsupport {

class ScreensFixture : public ::testing::Test {
protected:
    ScreensFixture() {
        // No test reaches a real server by chance (one started by ./play listens at the default
        // address, and a run end posts the score): tests that want replies script them.
        engine::web::UseOffline("offline: a test");
        engine::GameLoop::ResetClock();
        engine::GameRandom().Seed(3);
        engine::device::SetScreen({480, 800});
        engine::input::Reset();
        engine::services::ResetCallCounts();
        loop.hooks().stepPhysics = [this](float dt) { physics.Step(dt); };
        loop.hooks().beforeFrame = [this] {
            for (const auto& [action, point] : pending_) engine::input::Push(action, point * canvas->scaleFactor());
            pending_.clear();
            if (back_) engine::input::PushBack();
            back_ = false;
        };
        interface_ = scene.CreateObject("Interface");
        canvas = interface_->AddComponent<engine::Canvas>();
        mainPage = scene.CreateObject("MainPage", interface_);
        mainPage->AddComponent<engine::RectTransform>()->Stretch();
    }
    ~ScreensFixture() override {
        engine::web::UseBackend(nullptr);
        Modules::Reset();
        engine::input::Reset();
    }

    // A copy of the named screen of `screens` on the canvas.
    engine::GameObject* Place(const engine::TemplateLibrary& screens, const char* name) {
        const engine::ObjectTemplate* source = screens.Find(name);
        EXPECT_TRUE(source) << name;
        return source ? scene.Instantiate(*source, interface_) : nullptr;
    }

    void Frame() { loop.Frame(engine::GameLoop::kVirtualFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // A press and a release at a canvas point, one frame each.
    void TapAt(glm::vec2 point) {
        pending_ = {{engine::input::PointerAction::Press, point}};
        Frame();
        pending_ = {{engine::input::PointerAction::Release, point}};
        Frame();
    }
    // One frame with the back key pressed.
    void BackKey() {
        back_ = true;
        Frame();
    }
    // A tap at the middle of the named object below `root`, as laid out at the last frame.
    void Tap(engine::GameObject* root, const std::string& name) {
        engine::GameObject* target = root->FindDescendant(name);
        ASSERT_TRUE(target) << name;
        TapAt(target->GetComponent<engine::RectTransform>()->CanvasBounds().center());
    }
    // The text of the named label below `root`.
    static std::string Text(engine::GameObject* root, const std::string& name) {
        const engine::Label* label = slots::ChildLabel(root, name);
        return label ? label->text : "<no label " + name + ">";
    }

    std::unique_ptr<engine::KeyValueStore> store = engine::OpenMemoryStore();
    engine::Scene scene;
    engine::PhysicsBridge physics{scene};
    engine::GameLoop loop{scene, store.get()};
    engine::Canvas* canvas = nullptr;
    engine::GameObject* mainPage = nullptr;

private:
    engine::GameObject* interface_ = nullptr;
    std::vector<std::pair<engine::input::PointerAction, glm::vec2>> pending_;
    bool back_ = false;
};

} // namespace testsupport
