// Pictures of the cast and the props, as the characters page and the shop show them: every
// figure, board, item and pickup is drawn, and no two characters look alike.
#include <gtest/gtest.h>

#include "engine/render/Figures.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using rendertest::kHeight;
using rendertest::kWidth;
using rendertest::MeanAround;
using rendertest::PixelOf;

const char* const kFigures[] = {"hero", "hero_stella", "hero_tadita", "hero_akio",
                                "hero_runubis", "hero_rockstar", "hero_kiki", "chaser"};

class Lineup : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rendertest::Target()) GTEST_SKIP() << "no off-screen OpenGL on this machine";
        rendertest::Target()->MakeCurrent();
        ASSERT_EQ(showcase::LoadContent(), "");
        showcase::ApplyTheme("Harbour");
        engine::render::Settings().bend = {0, 0};
        renderer = engine::render::MakeGlRenderer();
        ASSERT_NE(renderer, nullptr);
        showcase::Place(scene, "ground_segment", {0, 0, -15}, 0);
    }
    // A camera in front of the row, looking back at it (the figures face +z).
    void Camera(glm::vec3 at, float pitch) {
        if (!eye) {
            eye = scene.CreateObject("Camera");
            eye->AddComponent<engine::render::Camera>()->fieldOfView = 40;
        }
        eye->SetPosition(at);
        eye->SetEulerAngles({pitch, 180, 0});
    }
    engine::render::Image Draw(const char* name) {
        renderer->Render(scene, rendertest::Target()->viewport());
        engine::render::Image image = rendertest::Target()->Read();
        EXPECT_TRUE(rendertest::SavePicture(image, name));
        return image;
    }
    engine::Scene scene;
    engine::GameObject* eye = nullptr;
    std::unique_ptr<engine::render::Renderer> renderer;
};

// Mean difference of two pictures over a rectangle, in levels of 0..255 per channel.
float Difference(const engine::render::Image& a, const engine::render::Image& b, glm::ivec2 lo, glm::ivec2 hi) {
    double sum = 0;
    int count = 0;
    for (int y = std::max(lo.y, 0); y < std::min(hi.y, kHeight); ++y)
        for (int x = std::max(lo.x, 0); x < std::min(hi.x, kWidth); ++x) {
            const std::size_t at = (static_cast<std::size_t>(y) * kWidth + x) * 4;
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a.rgba[at + c]) - int(b.rgba[at + c]));
            ++count;
        }
    return count ? static_cast<float>(sum / (3.0 * count)) : 0;
}

// Each character alone on the same spot, in its idle pose: no two pictures are alike (their
// mean difference over the figure's box is at least 12 levels), so every character reads as
// itself by its colours and its silhouette.
TEST_F(Lineup, NoTwoCharactersLookAlike) {
    Camera({0, 1.6f, 6.5f}, 4);
    std::vector<engine::render::Image> pictures;
    for (const char* name : kFigures) {
        ASSERT_NE(engine::render::Figures().Find(name), nullptr) << name << " is not a figure";
        engine::GameObject* figure = showcase::Character(scene, name, "Idle", 0.3f, {0, 0, 0}, 0);
        renderer->Render(scene, rendertest::Target()->viewport());
        pictures.push_back(rendertest::Target()->Read());
        EXPECT_EQ(renderer->lastFrame().skinnedFigures, 1);
        scene.Destroy(figure->parent());
        scene.EndFrame();
    }
    const glm::vec2 top = PixelOf(renderer->lastView(), {-1.1f, 2.9f, 0}), bottom = PixelOf(renderer->lastView(), {1.1f, 0, 0});
    const glm::ivec2 lo{static_cast<int>(std::min(top.x, bottom.x)), static_cast<int>(top.y)};
    const glm::ivec2 hi{static_cast<int>(std::max(top.x, bottom.x)), static_cast<int>(bottom.y)};
    for (std::size_t a = 0; a < pictures.size(); ++a)
        for (std::size_t b = a + 1; b < pictures.size(); ++b)
            EXPECT_GE(Difference(pictures[a], pictures[b], lo, hi), 12) << kFigures[a] << " and " << kFigures[b] << " look alike";
}

// The whole cast in two rows, as the characters page lines them up.
TEST_F(Lineup, TheCastStandsTogether) {
    for (int i = 0; i < 8; ++i)
        showcase::Character(scene, kFigures[i], "Idle", 0.3f * static_cast<float>(i),
                            {(static_cast<float>(i % 4) - 1.5f) * 1.45f, 0, i < 4 ? 0.0f : -3.4f}, 0);
    Camera({0, 7.5f, 16}, 20);
    Draw("lineup.png");
    EXPECT_EQ(renderer->lastFrame().skinnedFigures, 8);
    EXPECT_EQ(renderer->lastFrame().drawCalls, 8 + 2);  // the figures, the ground and the sky
}

// The hero in the moves of a run, seen from the side: the poses read at a glance (a roll and a
// slide keep the head low, a crash lies on the ground, a jump stretches the legs apart).
TEST_F(Lineup, TheMovesReadAtAGlance) {
    struct Move {
        const char* clip;
        float at;        // fraction of the clip
        float headLow;   // the head's height must be within these bounds
        float headHigh;
    };
    const Move moves[] = {{"Run", 0.1f, 1.6f, 2.3f},       {"Jump", 0.45f, 1.5f, 2.4f}, {"Roll", 0.4f, 0.0f, 1.2f},
                          {"Slide", 0.5f, 0.0f, 1.2f},     {"CrashFront", 0.99f, 0.0f, 0.7f}, {"CrashBack", 0.99f, 0.0f, 0.7f},
                          {"RideSkis", 0.2f, 1.4f, 2.2f},  {"Caught", 0.5f, 1.6f, 2.3f}};
    Camera({17, 2.6f, 0}, 0);
    eye->SetEulerAngles({0, -90, 0});  // from the hero's right, the track running to the left
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        const Move& m = moves[i];
        const glm::vec3 at{0, i < 4 ? 3.2f : 0.0f, 2.6f - 1.75f * static_cast<float>(i % 4)};
        engine::GameObject* figure = showcase::Character(scene, "hero", m.clip, m.at, at, 0);
        const float head = figure->FindDescendant("Head")->position().y - at.y;
        EXPECT_GE(head, m.headLow) << m.clip;
        EXPECT_LE(head, m.headHigh) << m.clip;
    }
    Draw("moves.png");
}

// The hero wearing each item on its bone, as the game attaches them: the board under the
// feet, the jetpack on the back, the hoverbike under the seat, the balloon in the hand, the
// power shoes on the feet and the magnet in the hand.
TEST_F(Lineup, ItemsSitOnTheirBones) {
    struct Worn {
        const char* clip;
        std::vector<std::tuple<const char*, const char*, glm::vec3, glm::vec3>> items;  // mesh, bone, point, angles
    };
    const Worn looks[] = {
        {"RideSkis", {{"board_004", "Root", {0, 0.02f, 0}, {0, -20, 0}}}},
        {"FlyRocket", {{"item_jetpack", "Spine", {0, 0.15f, -0.45f}, {0, 0, 0}}}},
        {"RideCable", {{"item_hoverbike", "Root", {0, 0, 0.1f}, {0, 0, 0}}}},
        {"BalloonRide", {{"balloon", "HandR", {0, 0, 0}, {0, 0, 180}}}},  // the raised hand points down its arm
        {"Run", {{"item_shoe", "FootL", {0, 0, 0}, {0, 0, 0}}, {"item_shoe", "FootR", {0, 0, 0}, {0, 0, 0}},
                 {"item_magnet", "HandR", {0, -0.1f, 0}, {-90, 0, 0}}}},
    };
    std::vector<engine::GameObject*> worn;
    for (std::size_t i = 0; i < std::size(looks); ++i) {
        const glm::vec3 at{(static_cast<float>(i % 3) - 1) * 2.3f, i < 3 ? 0.0f : 4.4f, i < 3 ? 0.0f : -3.0f};
        engine::GameObject* figure = showcase::Character(scene, "hero", looks[i].clip, 0.2f, at, 0);
        for (const auto& [mesh, bone, point, angles] : looks[i].items)
            worn.push_back(showcase::Place(scene, mesh, point, 0, angles, figure->FindDescendant(bone)));
    }
    Camera({-1.5f, 5.5f, 15}, 10);
    eye->SetEulerAngles({10, 175, 0});  // from the front, a little to the side
    Draw("worn.png");
    for (const engine::GameObject* item : worn) {
        EXPECT_TRUE(renderer->lastFrame().IsVisible(*item)) << item->name();
        EXPECT_LT(glm::distance(item->position(), item->parent()->position()), 0.5f) << item->name() << " left its bone";
    }
}

// The ten boards, the pickups and the worn items on shelves.
TEST_F(Lineup, BoardsItemsAndPickupsAreAllDrawn) {
    std::vector<engine::GameObject*> shown;
    const auto shelf = [&](const std::vector<std::string>& meshes, float y, float step, glm::vec3 rotation) {
        for (std::size_t i = 0; i < meshes.size(); ++i)
            shown.push_back(showcase::Place(scene, meshes[i].c_str(),
                                            {(static_cast<float>(i) - static_cast<float>(meshes.size() - 1) * 0.5f) * step, y, 0},
                                            0, rotation));
    };
    shelf({"board_001", "board_002", "board_003", "board_004", "board_005"}, 4.1f, 0.85f, {70, 0, 0});
    shelf({"board_006", "board_007", "board_008", "board_009", "board_010"}, 2.9f, 0.85f, {70, 0, 0});
    shelf({"pickup_sneaker", "pickup_magnet", "pickup_jetpack", "pickup_trampoline", "pickup_multiplier"}, 1.75f, 0.85f,
          {0, 180, 0});
    shelf({"pickup_hoverbike", "pickup_balloon", "pickup_hoverboard", "pickup_bonusroad", "mission_token"}, 0.6f, 0.85f,
          {0, 180, 0});
    Camera({0, 2.35f, 9.5f}, 0);
    Draw("boards_pickups.png");
    for (const engine::GameObject* prop : shown) EXPECT_TRUE(renderer->lastFrame().IsVisible(*prop)) << prop->name();

    for (engine::GameObject* prop : shown) scene.Destroy(prop);
    scene.EndFrame();
    shown.clear();
    shelf({"item_shoe", "item_magnet", "item_jetpack"}, 3.2f, 1.1f, {10, 150, 0});
    shelf({"item_hoverbike", "mystery_box"}, 1.4f, 1.9f, {10, 150, 0});
    shelf({"police_car"}, 0, 1, {0, 140, 0});
    shelf({"balloon"}, -0.5f, 1, {0, 0, 0});
    shown.back()->SetPosition({2.6f, -1.2f, -4});
    Camera({0, 3, 15}, 4);
    Draw("items.png");
    for (const engine::GameObject* prop : shown) EXPECT_TRUE(renderer->lastFrame().IsVisible(*prop)) << prop->name();
}

} // namespace
