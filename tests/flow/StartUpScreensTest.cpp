// The small components of the start-up screens: the animated loading word, the debug
// read-out, buttons pressed on the screen, the privacy-policy link, localised labels, the
// banner sound and the game scene's sounds.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "StartUpFixture.h"
#include "core/PrivacyPolicy.h"
#include "core/ScreenHelpers.h"
#include "core/TapButton.h"
#include "engine/audio/Audio.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "flow/ConsentScreens.h"
#include "flow/LoadDataGame.h"
#include "support/LogCapture.h"
#include "support/TempPath.h"

namespace startuptest {
namespace {

// Tests small start-up components inside a live game scene. The constructor launches with consent
// already stored and runs until that scene is up, so each test can add its objects, step frames
// and read back what a component did, from label text, active flags, the log or Modules. The
// members of Modules are static and shared by the whole process, so a test that points them at its
// own locals has to reset them before it returns.
class Screens : public StartUpTest {
protected:
    // In the game scene, where objects made by the test stay.
    Screens() {
        // Has to come before Launch: with 1 stored the start goes past the consent notice to the
        // loading screen, so no tap is needed.
        store->SetInt("IsOpened", 1);
        Launch();
        EXPECT_TRUE(RunUntilScene("MainGame"));
        RunFrames(1);
    }
    engine::GameObject* LabelObject(const std::string& name) {
        engine::GameObject* object = scene().CreateObject(name);
        object->AddComponent<engine::Label>();
        return object;
    }
    static std::string& Text(engine::GameObject* object) { return object->GetComponent<engine::Label>()->text; }
};

TEST_F(Screens, TheLoadingWordCyclesOneTwoThreeAndNoDotsOnceASecond) {
    engine::GameObject* label = LabelObject("Wait");
    auto* loading = label->AddComponent<TextLoading>();
    loading->CallStart();
    std::vector<std::string> shown;
    RunFrames(18);  // 0.3 s: the first step comes after 0.25 s
    for (int second = 0; second < 5; ++second) {
        // Samples fall at 0.3, 1.3, 2.3 s and so on, each 0.05 s after a step, so a frame of drift
        // does not change the word read.
        shown.push_back(Text(label));
        RunFrames(60);
    }
    EXPECT_THAT(shown, ::testing::ElementsAre("Loading.", "Loading..", "Loading...", "Loading", "Loading."));

    loading->CallStart();  // a restart begins again at one dot, with one pending step
    RunFrames(18);
    EXPECT_EQ(Text(label), "Loading.");
    RunFrames(60);
    // The first start's next step would be due 0.95 s after the restart; had it survived, these 78
    // frames would see three steps and the label would show three dots.
    EXPECT_EQ(Text(label), "Loading..");
}

TEST_F(Screens, APanelScriptShowsItsObjectOnlyWhileTheToggleIsOff) {
    engine::GameObject* box = scene().CreateObject("Box");
    engine::GameObject* note = scene().CreateObject("Note", box);
    engine::GameObject* tick = scene().CreateObject("Tick", box);
    auto* toggle = tick->AddComponent<engine::Toggle>();
    tick->AddComponentConfigured<PanelScript>([](PanelScript& panel) {
        nlohmann::json values = nlohmann::json::object();
        values["gameobject"] = "../Note";
        engine::Params params(values, "test");
        panel.Configure(params);
    });
    RunFrames(1);
    EXPECT_TRUE(note->activeSelf());
    toggle->SetIsOn(true);
    RunFrames(1);
    EXPECT_FALSE(note->activeSelf());
    toggle->SetIsOn(false);
    RunFrames(1);
    EXPECT_TRUE(note->activeSelf());
}

TEST_F(Screens, TheDebugReadOutKeepsItsLast30Lines) {
    engine::GameObject* label = LabelObject("Debug");
    auto* debug = label->AddComponent<DebugController>();
    EXPECT_EQ(Modules::textDebug, label);
    // Puts breaks between lines but not after the last: linesOf(1, 3) is three lines with two
    // breaks.
    const auto linesOf = [](int from, int to) {
        std::string text;
        for (int i = from; i <= to; ++i) text += (i == from ? "" : "\n") + std::string("line ") + std::to_string(i);
        return text;
    };
    Text(label) = linesOf(1, 45);
    debug->ClearText();
    EXPECT_EQ(Text(label), linesOf(16, 45));
    debug->ClearText();
    EXPECT_EQ(Text(label), linesOf(16, 45)) << "30 lines stay as they are";
}

TEST_F(Screens, TheDebugReadOutShowsTheFrameRateEverySecondAndClearsEveryThree) {
    engine::GameObject* label = LabelObject("Debug");
    label->AddComponent<DebugController>();
    RunFrames(62);
    EXPECT_EQ(Text(label), "\nFPS:60.0");
    // 40 breaks make 41 lines. Readings at 2 s and 3 s bring 43, and the cut to 30 leaves 29
    // breaks; a reading added after the cut would give 30.
    Text(label) = std::string(40, '\n');
    RunFrames(120);
    EXPECT_EQ(std::count(Text(label).begin(), Text(label).end(), '\n'), 29) << "cut to 30 lines at 3 s";
}

// One press and release in screen coordinates, the button's state, and how many calls must reach
// the component.
struct TapCase {
    glm::vec2 press, release;
    bool interactable, shown;
    int calls;
};

// Counts the presses its button hands it.
class Pressed : public engine::Component {
public:
    int count = 0;
    void Press() { ++count; }
    // Makes Press reachable by the text a TapButton holds in its call field. The table is static
    // because the returned span does not own it.
    std::span<const engine::NamedMethod> NamedMethods() const override {
        static const engine::NamedMethod methods[] = {engine::Named<&Pressed::Press>("Press")};
        return methods;
    }
};

class TapButtons : public Screens, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapButtons, CallOnlyForAPressAndReleaseInsideAShownLiveButton) {
    engine::GameObject* screen = scene().CreateObject("Screen");
    // Sits on the button's parent, so a counted press also shows that the call is looked up above
    // the button itself.
    auto* pressed = screen->AddComponent<Pressed>();
    engine::GameObject* object = scene().CreateObject("Button", screen);
    object->AddComponent<engine::Button>()->interactable = GetParam().interactable;
    object->AddComponentConfigured<TapButton>([](TapButton& b) {
        // With the size below, the button covers x from 140 to 340 and y from 160 to 240.
        b.centre = {240, 200};
        b.size = {200, 80};
        b.call = "Press";
    });
    RunFrames(1);
    object->SetActive(GetParam().shown);
    // Both events go in at the start of one frame. The hook stays installed, but a single frame
    // follows, so each case makes one tap.
    session->loop.hooks().beforeFrame = [&] {
        engine::input::Push(engine::input::PointerAction::Press, GetParam().press);
        engine::input::Push(engine::input::PointerAction::Release, GetParam().release);
    };
    RunFrames(1);
    EXPECT_EQ(pressed->count, GetParam().calls);
}

// The corner case stays 1 unit inside the bounds. 300 is 100 from the centre against a half height
// of 40, and 400 is 160 away against a half width of 100. The last two repeat a good tap on a
// disabled and on a hidden button.
INSTANTIATE_TEST_SUITE_P(Cases, TapButtons,
                         ::testing::Values(TapCase{{240, 200}, {240, 200}, true, true, 1},
                                           TapCase{{339, 239}, {141, 161}, true, true, 1},  // corners
                                           TapCase{{240, 300}, {240, 200}, true, true, 0},  // pressed elsewhere
                                           TapCase{{240, 200}, {400, 200}, true, true, 0},  // released elsewhere
                                           TapCase{{240, 200}, {240, 200}, false, true, 0},
                                           TapCase{{240, 200}, {240, 200}, true, false, 0}));

TEST_F(Screens, AButtonBoundToAMissingMethodSaysSoOnceAndDoesNothing) {
    testsupport::LogCapture log;
    engine::GameObject* object = scene().CreateObject("Button");
    auto* button = object->AddComponentConfigured<TapButton>([](TapButton& b) { b.call = "Misspelt"; });
    RunFrames(1);
    EXPECT_FALSE(button->enabled());
    EXPECT_THAT(log.Lines(), ::testing::Contains(::testing::HasSubstr("calls 'Misspelt'")));
}

TEST_F(Screens, ThePolicyLinkHandsTheAddressToTheBrowserOpenerAsItsOneArgument) {
    const std::filesystem::path bin = testsupport::UniqueTempPath("opener");
    std::filesystem::create_directories(bin);
    const std::filesystem::path seen = bin / "seen";
    // Records its argument count and first argument, so an address split into several words would
    // not read as 1.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << seen.string() << "'\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);

    scene().CreateObject("Link")->AddComponent<LinkPagePrivacy>()->UrlButton();
    setenv("PATH", path.c_str(), 1);
    std::stringstream text;
    text << std::ifstream(seen).rdbuf();
    EXPECT_EQ(text.str(), "1|" + PrivacyPolicyAddress());
    std::filesystem::remove_all(bin);
}

TEST_F(Screens, ALocalisedLabelTakesItsTextAndTheLanguagesFont) {
    engine::GameObject* label = LabelObject("Title");
    label->AddComponentConfigured<LocalisedText>([](LocalisedText& t) {
        t.key = "privacyAccept";
        t.fontList = 'B';
    });
    Modules::indexLanguage = 7;
    RunFrames(1);
    EXPECT_EQ(Text(label), "同意する");
    EXPECT_EQ(label->GetComponent<engine::Label>()->font, "B/JP");
}

TEST_F(Screens, ABannerTextPlaysItsSoundEachTimeItIsShown) {
    engine::AudioClip clip("bonus_text", std::vector<std::int16_t>(22050, 1000), 22050);
    Modules::audioBonusText = &clip;
    auto* source = scene().CreateObject("Source")->AddComponent<engine::AudioSource>();
    Modules::audioSource = {source};
    engine::GameObject* banner = scene().CreateObject("Banner");
    // Hidden before the component is added, so that SetActive(true) below is the moment of
    // showing.
    banner->SetActive(false);
    banner->AddComponent<PlayAudioOnEnable>();
    banner->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, &clip);
    // The clip is a local while Modules outlives the test, so playback stops and both globals are
    // cleared before it goes out of scope.
    source->Stop();
    Modules::audioSource.clear();
    Modules::audioBonusText = nullptr;
}

TEST_F(Screens, TheResourceListHandsTheSoundSlotsToTheGameState) {
    // LoadFolder returns an empty string on success. The sounds must be in before
    // ListResourcesGame starts, because the slots are filled from this library.
    ASSERT_EQ(engine::Sounds().LoadFolder(engine::content::Folder() / "sounds"), "");
    scene().CreateObject("Resources")->AddComponent<ListResourcesGame>();
    RunFrames(1);
    EXPECT_EQ(Modules::audioButton, engine::Sounds().Find("button"));
    EXPECT_EQ(Modules::audioPoFar, engine::Sounds().Find("siren_far"));
    EXPECT_NE(Modules::audioBackgrond, nullptr);
    engine::Sounds().Clear();
}

} // namespace
} // namespace startuptest
