// A test dialog drawn off screen through OpenGL: its labels in English, Arabic, Japanese and
// Vietnamese show real glyphs (no missing-glyph boxes), ink where the text is, and the picture
// is saved for a look.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/render/Image.h"
#include "engine/widgets/UiRenderer.h"
#include "engine/window/OffscreenTarget.h"
#include "tests/engine/widgets/TestDialog.h"

namespace {

constexpr int kWidth = 480, kHeight = 800;

// One GL context for the program, kept to the end: closing it at exit unloads Mesa's driver,
// whose leftovers the leak checker then cannot trace.
engine::window::OffscreenTarget* Target() {
    static engine::window::OffscreenTarget* target = engine::window::OffscreenTarget::Open(kWidth, kHeight).release();
    return target;
}

// Share of pixels in a screen rectangle (y up) that differ clearly from the colour at its corner.
float InkShare(const engine::render::Image& image, const engine::Rect& r) {
    const auto at = [&](int x, int y) { return &image.rgba[(static_cast<std::size_t>(kHeight - 1 - y) * kWidth + x) * 4]; };
    const std::uint8_t* paper = at(static_cast<int>(r.min.x) + 1, static_cast<int>(r.min.y) + 1);
    int ink = 0, total = 0;
    for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
        for (int x = static_cast<int>(r.min.x); x < static_cast<int>(r.max.x); ++x) {
            const std::uint8_t* p = at(x, y);
            ink += std::abs(p[0] - paper[0]) + std::abs(p[1] - paper[1]) + std::abs(p[2] - paper[2]) > 120;
            ++total;
        }
    return total ? static_cast<float>(ink) / total : 0;
}

TEST(WidgetScreenshot, DialogShowsRealTextInFourScripts) {
    if (!Target()) GTEST_SKIP() << "no off-screen OpenGL on this machine";
    Target()->MakeCurrent();
    engine::device::SetScreen({kWidth, kHeight});
    engine::Scene scene;
    const widgettest::TestDialog dialog = widgettest::BuildTestDialog(scene);
    scene.RunStarts();
    engine::UiDrawList list;
    engine::BuildInterface(scene, list);
    auto renderer = engine::MakeGlUiRenderer();
    ASSERT_NE(renderer, nullptr);
    renderer->Draw(list, Target()->viewport());
    const engine::render::Image image = Target()->Read();
    const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "widgets-test-dialog.png";
    ASSERT_TRUE(engine::render::WritePng(file, image));
    engine::log::Info("test dialog picture: {}", file.string());

    for (engine::Label* label : dialog.languageLabels) {
        const engine::text::TextLayout& laid = label->layout();
        ASSERT_FALSE(laid.quads.empty()) << label->text;
        for (const engine::text::GlyphQuad& q : laid.quads) EXPECT_NE(q.glyph, 0u) << label->text << ": a missing-glyph box";
        const engine::DrawnWidget* drawn = list.WidgetsOf(label->gameObject()).at(0);
        const float ink = InkShare(image, drawn->bounds);
        EXPECT_GT(ink, 0.08f) << label->text;
        EXPECT_LT(ink, 0.6f) << label->text;
    }
    // Rows align by the interface's direction: in this left-to-right dialog the Arabic row
    // starts at the left edge like the English one.
    const engine::DrawnWidget* arabic = list.WidgetsOf(dialog.languageLabels[1]->gameObject()).at(0);
    const engine::DrawnWidget* english = list.WidgetsOf(dialog.languageLabels[0]->gameObject()).at(0);
    EXPECT_NEAR(arabic->bounds.min.x, english->bounds.min.x, 8);

    // Drawn again, the same picture.
    renderer->Draw(list, Target()->viewport());
    EXPECT_TRUE(Target()->Read().rgba == image.rgba);
}

} // namespace
