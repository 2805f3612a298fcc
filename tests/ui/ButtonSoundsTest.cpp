// The consent screen's buttons click like every other button, and the click of the button
// that moves on to the loading screen is not cut off by the change of scene.
#include <algorithm>

#include "tests/flow/StartUpFixture.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundLibrary.h"

namespace {

using startuptest::StartUpTest;

int Clicks() {
    const auto& played = engine::audio::Played();
    return static_cast<int>(std::count_if(played.begin(), played.end(), [](const engine::PlayedSound& s) { return s.clip == "button"; }));
}

TEST_F(StartUpTest, TheConsentButtonsClickAndTheClickOutlivesTheScene) {
    engine::audio::UseMemoryMixer();
    ASSERT_EQ(engine::Sounds().LoadFolder(engine::content::Folder() / "sounds"), "");
    struct Unload {
        ~Unload() { engine::Sounds().Clear(); }
    } unload;
    Launch();
    RunFrames(2);
    ASSERT_EQ(scene_flow::ActiveScene(), "Consent");
    engine::audio::ClearPlayed();
    Tap(240, 200);  // accept
    EXPECT_EQ(Clicks(), 1);
    ASSERT_EQ(scene_flow::ActiveScene(), "Loading");
    const engine::GameObject* holder = scene().FindRoot("ButtonClickSource");
    ASSERT_NE(holder, nullptr);
    EXPECT_TRUE(holder->GetComponent<engine::AudioSource>()->isPlaying()) << "still sounding on the loading screen";

    Modules::volumeAction = 0;
    Tap(240, 200);
    EXPECT_EQ(Clicks(), 1) << "no click with game sounds off (and no button here)";
}

} // namespace
