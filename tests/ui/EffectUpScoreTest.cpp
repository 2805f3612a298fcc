// The count-up figure: it counts to the value in its steps, swells and returns, and ends on
// the exact value in the label's own look.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"
#include "ui/EffectUpScore.h"

namespace {

class EffectUpScoreTest : public ::testing::Test {
protected:
    EffectUpScoreTest() {
        engine::GameObject* object = scene.CreateObject("TextScore");
        label = object->AddComponent<engine::Label>();
        // A white label of size 20 gives a known look, which the effect has to restore when it
        // ends.
        label->color = {1, 1, 1, 1};
        label->fontSize = 20;
        effect = object->AddComponent<EffectUpScore>();
    }
    // Calls the physics step directly, so a test decides exactly how many steps the effect has
    // made, whatever the frame rate.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) effect->FixedUpdate();
    }
    engine::Scene scene;
    engine::Label* label = nullptr;
    EffectUpScore* effect = nullptr;
};

TEST_F(EffectUpScoreTest, CountsUpSwellingAndEndsOnTheValueInItsOwnLook) {
    // The effect lasts ten steps. After five it shows half the value, 1234 × 5 / 10 = 617, at its
    // largest size of 25 and in the effect's colour.
    effect->StartEffect(1234);
    Steps(5);
    EXPECT_EQ(label->text, "617");
    EXPECT_NEAR(label->fontSize, 25, 1e-4f);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(label->color[i], effect->colorEffect[i], 1e-4f);
    // Nine steps are not enough to finish; the tenth clears the flag and puts back the size and
    // colour.
    Steps(4);
    EXPECT_TRUE(effect->mesEffect);
    Steps(1);
    EXPECT_FALSE(effect->mesEffect);
    EXPECT_EQ(label->text, "1234");
    EXPECT_EQ(label->fontSize, 20);
    EXPECT_EQ(label->color, glm::vec4(1, 1, 1, 1));
    Steps(3);  // idle afterwards
    EXPECT_EQ(label->text, "1234");
}

TEST_F(EffectUpScoreTest, AScoreOfZeroStillRunsItsStepsAndShowsZero) {
    // The old text shows that zero is really written. A score of zero must not end the effect
    // early either, so the flag is checked after nine steps and after ten.
    label->text = "old";
    effect->StartEffect(0);
    Steps(9);
    EXPECT_TRUE(effect->mesEffect);
    EXPECT_EQ(label->text, "0");
    Steps(1);
    EXPECT_FALSE(effect->mesEffect);
    EXPECT_EQ(label->text, "0");
}

} // namespace
