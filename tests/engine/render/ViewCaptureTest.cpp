// Pictures of the view for the live stream: drawn off screen on request, collected on a later
// frame, upright; and the JPEG codec they travel in, which takes only the size agreed on.
#include <gtest/gtest.h>

#include "engine/render/Jpeg.h"
#include "engine/window/ViewCapture.h"
#include "tests/engine/render/RenderFixture.h"

namespace {

using engine::render::Image;

// A picture with a bright top half and a dark bottom half, a red stripe on the left.
Image TopLit(int width, int height) {
    // Four bytes a pixel in RGBA order; the cast comes before the product so that it is worked out
    // in size_t, not int.
    Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            const std::uint8_t level = y < height / 2 ? 230 : 30;
            // At 60 wide the stripe covers columns 0 to 14. Only red changes there: 30 becomes 220
            // in the dark half, 230 becomes 220 in the bright half.
            p[0] = x < width / 4 ? 220 : level;
            p[1] = p[2] = level;
            p[3] = 255;
        }
    return image;
}

// Mean absolute difference per byte, alpha included. Both pictures must have the same size, since
// b is indexed by a's length, and a must not be empty or the division is 0 by 0.
double MeanDifference(const Image& a, const Image& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) sum += std::abs(a.rgba[i] - b.rgba[i]);
    return sum / static_cast<double>(a.rgba.size());
}

TEST(Jpeg, APictureComesBackCloseToItselfAndTheRightWayUp) {
    const Image sent = TopLit(60, 80);
    const std::vector<std::uint8_t> bytes = engine::render::EncodeJpeg(sent);
    ASSERT_FALSE(bytes.empty());
    // The limit is 16384 bytes, while the raw picture takes 60 * 80 * 4 = 19200.
    EXPECT_LT(bytes.size(), 16u * 1024) << "a live frame fits the stream's limit";
    Image received;
    ASSERT_TRUE(engine::render::DecodeJpegInto(bytes, 60, 80, received));
    EXPECT_LT(MeanDifference(sent, received), 6.0);
    // The red byte of column 40 in row 5, well right of the stripe, so it was sent as 230; row 75
    // below was sent as 30. An upside-down picture would fail both checks.
    EXPECT_GT(received.rgba[(5 * 60 + 40) * 4], 200) << "top row bright";
    EXPECT_LT(received.rgba[(75 * 60 + 40) * 4], 60) << "bottom row dark";
}

TEST(Jpeg, AnythingButAWholePictureOfTheAgreedSizeIsRefusedAndTheLastPictureStays) {
    const Image kept = TopLit(60, 80);
    const std::vector<std::uint8_t> good = engine::render::EncodeJpeg(kept);
    // A whole, valid JPEG that is only 4 pixels too wide, so nothing but the size check can refuse
    // it.
    const std::vector<std::uint8_t> larger = engine::render::EncodeJpeg(TopLit(64, 80));
    const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<std::uint8_t> garbage(good.size(), 0x5a);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {{"another size", larger}, {"cut in half", truncated}, {"not a JPEG", garbage}, {"empty", {}}};
    for (const auto& c : cases) {
        // Each case starts from a fresh copy, so a decode that wrote into it before failing would
        // show in the comparison.
        Image into = kept;
        EXPECT_FALSE(engine::render::DecodeJpegInto(c.bytes, 60, 80, into)) << c.what;
        EXPECT_EQ(into.rgba, kept.rgba) << c.what;
    }
    EXPECT_FALSE(engine::render::DecodeJpeg(larger, 32)) << "larger than the caller allows";
    // The limit may equal the longer side: 64 by 80 passes with 80.
    EXPECT_TRUE(engine::render::DecodeJpeg(larger, 80));
}

class ViewCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!rendertest::Target()) GTEST_SKIP() << "no off-screen OpenGL on this machine";
        rendertest::Target()->MakeCurrent();
        ASSERT_EQ(showcase::LoadContent(), "");
        showcase::Build(scene);
        renderer = engine::render::MakeGlRenderer();
        ASSERT_NE(renderer, nullptr);
        // Requests and pictures pass through free functions, outside the fixture, so leftovers of
        // an earlier test are dropped here.
        engine::window::ClearViewCaptures();
    }
    engine::Scene scene;
    // Declared after the scene, so it is destroyed before it.
    std::unique_ptr<engine::render::Renderer> renderer;
};

TEST_F(ViewCaptureTest, ARequestIsDrawnAndComesBackUprightWithoutTouchingTheFrameBeingDrawn) {
    engine::window::ViewCapturer capturer;
    capturer.Serve(scene, *renderer);
    EXPECT_FALSE(engine::window::TakeViewCapture()) << "nothing asked, nothing drawn";

    // The frame being drawn when the request is served keeps its picture.
    renderer->Render(scene, rendertest::Target()->viewport());
    const Image alone = rendertest::Target()->Read();
    // The same frame again, so that the target holds it when the request is served; the
    // byte-for-byte comparison relies on equal scenes drawing equally.
    renderer->Render(scene, rendertest::Target()->viewport());
    engine::window::RequestViewCapture(60, 80);
    capturer.Serve(scene, *renderer);
    EXPECT_EQ(rendertest::Target()->Read().rgba, alone.rgba);

    // No later frame follows in this test, so the picture is collected here before it is taken.
    capturer.Drain();
    const std::optional<Image> picture = engine::window::TakeViewCapture();
    ASSERT_TRUE(picture);
    EXPECT_FALSE(engine::window::TakeViewCapture()) << "a picture is handed out once";
    ASSERT_EQ(picture->width, 60);
    ASSERT_EQ(picture->height, 80);
    // The showcase's sky is light blue at the top of the picture, the ground grey below.
    const rendertest::Rgb sky = rendertest::MeanAround(*picture, {30, 3}, 25, 2);
    const rendertest::Rgb ground = rendertest::MeanAround(*picture, {30, 76}, 25, 2);
    EXPECT_GT(sky.b, sky.r + 30) << "the sky is at the top: the rows were turned upright";
    EXPECT_LT(ground.b, ground.r + 30);
}

} // namespace
