// The strip of the next score-board opponent: the distance left, the passing effect, and the
// next opponent brought up until none is left.
#include "TrackFixture.h"
#include "core/Modules.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/web/WebBackend.h"
#include "engine/widgets/Widgets.h"

namespace tracktest {
namespace {

// The tests put the strip's objects, the opponent lists and the target score into Modules, then
// let the track run so that scorePlayer climbs by running alone. Each time it reaches
// totalScoreNow, the checks read back what changed: the labels and images, the shortened lists,
// the effect's container and the web requests recorded by the scripted backend. Everything is set
// up before Play and ResetTerrain, and frames run only after those two.
class OpponentStripTest : public TrackTest {
protected:
    engine::GameObject* Labelled(const char* name, engine::GameObject* parent = nullptr) {
        engine::GameObject* o = scene.CreateObject(name, parent);
        o->AddComponent<engine::Label>();
        return o;
    }
    static std::string Text(engine::GameObject* o) { return o->GetComponent<engine::Label>()->text; }
    // Stops on the first frame that reaches the score, so an effect started by that frame is still
    // there to be checked. The limit of 3600 frames keeps a score that has stopped rising from
    // hanging the test; the checks after the call then fail instead.
    void RunUntilScore(float score) {
        for (int frame = 0; frame < 60 * 60 && Modules::scorePlayer < score; ++frame) RunFrames(1);
    }
};

TEST_F(OpponentStripTest, PassingEachOpponentBringsUpTheNextUntilNoneIsLeft) {
    BuildTrack({SegmentJson("A", 30)}, {{"A", "A", "A", "A", "A", "A"}});
    engine::web::ScriptedBackend& web = engine::web::UseScripted();
    engine::GameObject* strip = scene.CreateObject("PanelHighScoreNow");
    scene.CreateObject("Avatar", strip)->AddComponent<engine::Image>()->sprite = "avatar-bea";
    engine::GameObject* name = Labelled("TextHighScore", strip);
    name->GetComponent<engine::Label>()->text = "BEA";
    Modules::panelHighScoreNow = strip;
    Modules::textHighScore = Labelled("TextHighScoreLeft");
    Modules::iconAvatarNull = "avatar-none";
    // The three lists run in parallel: index 1 is Bea with 20 points, index 0 is zoe with 60. The
    // strip already shows Bea, so totalScoreNow has to start at her 20.
    Modules::fbNameEnemy = {"zoe", "Bea"};  // the last is the next to pass
    Modules::fbAvatarEnemy = {"http://pictures/zoe.jpg", "Null"};
    Modules::fbHighScore = {60, 20};
    Modules::totalScoreNow = 20;
    std::string error;
    auto effect = engine::ParseTemplate(
        {{"name", "EffectAvatar"},
         {"children",
          {{{"name", "Avatar"}, {"components", {{{"type", "Image"}}}}},
           {{"name", "TextHighScore"}, {"components", {{{"type", "Label"}}}}}}}},
        "test", error);
    ASSERT_TRUE(effect) << error;
    engine::GameObject* container = scene.CreateObject("ContainEffectAvatar");
    // The controller gets a pointer into the local optional, so the template has to stay in scope
    // for as long as frames run.
    controller->effectAvatar = &*effect;
    controller->containEffectAvatar = container;
    engine::services::ResetCallCounts();
    Play();
    controller->ResetTerrain();

    RunFrames(30);
    EXPECT_EQ(Text(Modules::textHighScore), std::to_string(std::lround(20 - Modules::scorePlayer)));
    RunUntilScore(20);
    ASSERT_EQ(container->children().size(), 1u);  // the passing effect, with the passed opponent
    EXPECT_EQ(container->children()[0]->Find("Avatar")->GetComponent<engine::Image>()->sprite, "avatar-bea");
    EXPECT_EQ(Text(container->children()[0]->Find("TextHighScore")), "BEA");
    EXPECT_EQ(Text(name), "ZOE");
    EXPECT_EQ(strip->Find("Avatar")->GetComponent<engine::Image>()->sprite, "avatar-none");
    // One request in all: zoe's picture has an address, while Bea's entry is the text "Null" and
    // Bea is already on the strip.
    ASSERT_EQ(web.sent().size(), 1u) << "the next opponent's picture is asked for";
    EXPECT_EQ(web.sent()[0].url, "http://pictures/zoe.jpg");
    EXPECT_EQ(Modules::totalScoreNow, 60.0f);
    EXPECT_EQ(Modules::fbHighScore, (FloatList{60}));
    EXPECT_EQ(Modules::fbNameEnemy, (StringList{"zoe"}));
    RunFrames(61);
    EXPECT_TRUE(container->children().empty());  // the effect lasts a second

    RunUntilScore(60);
    EXPECT_FALSE(strip->activeSelf());
    EXPECT_TRUE(Modules::fbHighScore.empty());
    engine::web::UseBackend(nullptr);
    // The container was empty after Bea's effect ended, so this single child can only be the
    // effect for zoe.
    ASSERT_EQ(container->children().size(), 1u);
    EXPECT_EQ(Text(container->children()[0]->Find("TextHighScore")), "ZOE");
}

TEST_F(OpponentStripTest, WithNoOpponentLeftTheBestScoreIsTheTarget) {
    BuildTrack({SegmentJson("A", 30)}, {{"A", "A", "A", "A", "A", "A"}});
    engine::GameObject* strip = scene.CreateObject("PanelHighScoreNow");
    Modules::panelHighScoreNow = strip;
    Modules::textHighScore = Labelled("TextHighScoreLeft");
    Modules::totalScoreNow = 10;
    Play();
    controller->ResetTerrain();
    RunFrames(1);
    // One frame covers too little distance to change the rounded number: 10 less anything under
    // half a point still reads 10.
    EXPECT_EQ(Text(Modules::textHighScore), "10");
    RunUntilScore(10);
    EXPECT_FALSE(strip->activeSelf());
}

} // namespace
} // namespace tracktest
