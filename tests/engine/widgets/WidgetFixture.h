#pragma once
// A canvas in a scene with its game loop on the virtual clock, and pointer input fed through
// engine::input the way a window or an input script feeds it. Points are given in reference
// pixels of the canvas and turned into screen pixels of the current screen.
#include <gtest/gtest.h>

#include <vector>
#include <string>
#include <utility>

#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"

namespace widgettest {

using engine::input::PointerAction;

class WidgetTest : public ::testing::Test {
protected:
    WidgetTest() {
        engine::GameLoop::ResetClock();
        engine::input::Reset();
        engine::device::SetScreen({480, 800});
        root = scene.CreateObject("Interface");
        canvas = root->AddComponent<engine::Canvas>();
        loop.hooks().beforeFrame = [this] {
            for (const auto& [action, point] : pending_) engine::input::Push(action, point * canvas->scaleFactor());
            pending_.clear();
        };
        canvas->Layout();
    }

    // An object with a RectTransform: a fixed size at an anchor point of its parent.
    engine::GameObject* Add(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        engine::GameObject* o = scene.CreateObject(name, parent ? parent : root);
        o->AddComponent<engine::RectTransform>()->Place(anchor, position, size);
        return o;
    }
    // One that fills its parent.
    engine::GameObject* AddStretched(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* o = scene.CreateObject(name, parent ? parent : root);
        o->AddComponent<engine::RectTransform>()->Stretch();
        return o;
    }
    // A button with a panel image, counting its clicks.
    engine::Button* AddButton(const std::string& name, engine::GameObject* parent, glm::vec2 at, glm::vec2 size, int* clicks) {
        engine::GameObject* o = Add(name, parent, {0, 0}, at, size);
        o->AddComponent<engine::Image>()->sprite = "ui/button";
        auto* button = o->AddComponent<engine::Button>();
        button->onClick = [clicks] { ++*clicks; };
        return button;
    }

    // Runs one frame (1/60 s) with these pointer events.
    using Events = std::vector<std::pair<PointerAction, glm::vec2>>;
    void Frame(Events events = {}) {
        pending_ = std::move(events);
        loop.Frame(engine::GameLoop::kVirtualFrame);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Tap(glm::vec2 at) {
        Frame({{PointerAction::Press, at}});
        Frame({{PointerAction::Release, at}});
    }
    // Press at `from` and move to `to` in `steps` frames, still held.
    void Hold(glm::vec2 from, glm::vec2 to, int steps) {
        Frame({{PointerAction::Press, from}});
        for (int i = 1; i <= steps; ++i) Frame({{PointerAction::Move, from + (to - from) * (float(i) / steps)}});
    }
    // The same, then released there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        Hold(from, to, steps);
        Frame({{PointerAction::Release, to}});
    }
    engine::UiDrawList Draw() {
        engine::UiDrawList list;
        engine::BuildInterface(scene, list);
        return list;
    }

    engine::Scene scene;
    engine::GameLoop loop{scene};
    engine::GameObject* root = nullptr;
    engine::Canvas* canvas = nullptr;

private:
    std::vector<std::pair<PointerAction, glm::vec2>> pending_;
};

} // namespace widgettest
