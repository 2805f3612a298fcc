#pragma once
// The dialogs in a test: their templates from the game's content placed under a canvas, the
// game state on an in-memory store, the sound pool on the memory mixer, and the game loop on
// the virtual clock with taps and back presses fed through engine::input.
#include <gtest/gtest.h>

#include "engine/web/WebBackend.h"

#include <memory>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "engine/anim/AnimatorLibrary.h"
#include "engine/audio/Audio.h"
#include "engine/base/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/loop/GameLoop.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Registration.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/widgets/Widgets.h"
#include "ui/DialogRegistration.h"
#include "ui/ItemPanelRegistration.h"

namespace dialogtest {

class DialogTest : public ::testing::Test {
protected:
    DialogTest() {
        // No test reaches a real server by chance (one started by ./play listens at the default
        // address): tests that want replies script them.
        engine::web::UseOffline("offline: a test");
        engine::RegisterEngineComponents();
        engine::RegisterAnimComponents();
        RegisterDialogComponents();
        RegisterItemPanelComponents();  // the count-up figures (EffectUpScore)
        for (const char* file : {"pause", "counttime", "settings", "highscore", "quickmessage"}) {
            const std::string error = templates.LoadFile(std::string(SKYLINE_CONTENT_DIR) + "/ui/" + file + ".json");
            EXPECT_EQ(error, "");
        }
        engine::GameLoop::ResetClock();
        engine::input::Reset();
        engine::device::SetScreen({480, 800});
        engine::audio::UseMemoryMixer();
        engine::audio::ClearPlayed();
        store = engine::OpenMemoryStore();
        Modules::Reset();
        Modules::store = store.get();
        Modules::LoadDataSave();

        camera = scene.CreateObject("MainCamera");
        camera->SetTag("MainCamera");
        for (const char* name : {"Source0", "Source1", "Source2"})
            Modules::audioSource.push_back(scene.CreateObject(name, camera)->AddComponent<engine::AudioSource>());
        Modules::audioButton = &click;
        Modules::audioShowMessage = &shown;
        Modules::mainPageSwipe = &swipe;

        interface = scene.CreateObject("Interface");
        canvas = interface->AddComponent<engine::Canvas>();
        loop.hooks().beforeFrame = [this] {
            for (const auto& [action, point] : pointer_) engine::input::Push(action, point * canvas->scaleFactor());
            pointer_.clear();
            if (back_) engine::input::PushBack();
            back_ = false;
        };
    }
    ~DialogTest() override {
        engine::web::UseBackend(nullptr);
        Modules::Reset();
        engine::Time().timeScale = 1;
        engine::audio::ClearPlayed();
    }

    // A copy of a dialog template under the canvas.
    engine::GameObject* Place(const std::string& name) {
        const engine::ObjectTemplate* source = templates.Find(name);
        EXPECT_NE(source, nullptr) << name;
        return source ? scene.Instantiate(*source, interface) : nullptr;
    }
    // What the main page does to open a dialog: show it and fire "TriOpen".
    static void Open(engine::GameObject* dialog) {
        dialog->SetActive(true);
        dialog->GetComponent<engine::Animator>()->SetTrigger("TriOpen");
    }

    void Frame() { loop.Frame(engine::GameLoop::kVirtualFrame); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60 + 0.5)); }
    // A press and a release at the centre of a descendant of `root`.
    void Tap(engine::GameObject* root, const std::string& name) {
        engine::GameObject* target = root->FindDescendant(name);
        ASSERT_NE(target, nullptr) << name;
        canvas->Layout();
        TapAt(target->GetComponent<engine::RectTransform>()->CanvasBounds().center());
    }
    // A press and a release at a canvas position (reference pixels from the bottom left).
    void TapAt(glm::vec2 at) {
        pointer_ = {{engine::input::PointerAction::Press, at}};
        Frame();
        pointer_ = {{engine::input::PointerAction::Release, at}};
        Frame();
    }
    void Back() {
        back_ = true;
        Frame();
    }
    std::string Text(engine::GameObject* root, const std::string& name) {
        engine::GameObject* o = root->FindDescendant(name);
        engine::Label* label = o ? o->GetComponentInChildren<engine::Label>(true) : nullptr;
        return label ? label->text : "<no label " + name + ">";
    }
    std::size_t Clicks() const {
        std::size_t n = 0;
        for (const engine::PlayedSound& s : engine::audio::Played()) n += s.clip == "click";
        return n;
    }
    // A new process on the same store: initial values, then the start-up load.
    void Restart() {
        Modules::Reset();
        Modules::store = store.get();
        Modules::LoadDataSave();
    }

    engine::TemplateLibrary templates;
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Scene scene;
    engine::GameLoop loop{scene};
    engine::GameObject* camera = nullptr;
    engine::GameObject* interface = nullptr;
    engine::Canvas* canvas = nullptr;
    SwipeThresholds swipe{50, 50, 50, 50};
    engine::AudioClip click{"click", std::vector<std::int16_t>(441, 1000), engine::audio::kSampleRate};
    engine::AudioClip shown{"shown", std::vector<std::int16_t>(441, 1000), engine::audio::kSampleRate};

private:
    std::vector<std::pair<engine::input::PointerAction, glm::vec2>> pointer_;
    bool back_ = false;
};

} // namespace dialogtest
