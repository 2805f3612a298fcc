// Pictures from bytes: decoded only within the size limit, cut to a centred square.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>

#include "engine/render/Image.h"
#include "engine/render/Jpeg.h"
#include "engine/widgets/Pictures.h"
#include "engine/widgets/Sprites.h"
#include "tests/support/TempPath.h"

namespace {

// A picture of the given size: the left half red, the right half blue.
engine::render::Image HalfRedHalfBlue(int width, int height) {
    // The vector starts zero-filled, so green stays 0 and the loops write only red, blue and
    // alpha.
    engine::render::Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            // The halving is in integers: with width 1 the limit is 0, so the single column is
            // blue.
            p[0] = x < width / 2 ? 255 : 0;
            p[2] = x < width / 2 ? 0 : 255;
            p[3] = 255;
        }
    return image;
}

std::vector<std::uint8_t> JpegBytes(int width, int height) {
    return engine::render::EncodeJpeg(HalfRedHalfBlue(width, height), 95);
}

// WritePng takes a path, so the picture goes through a temporary file. The bytes are read into the
// result before the stream and the folder go out of scope, the stream first.
std::vector<std::uint8_t> PngBytes(int width, int height) {
    const engine::render::Image image = HalfRedHalfBlue(width, height);
    testsupport::TempFolder folder("pictures");
    const auto file = folder.path() / "p.png";
    EXPECT_TRUE(engine::render::WritePng(file, image));
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Pictures, APictureWithinTheLimitIsDecodedAndCutToACentredSquare) {
    for (const auto& [format, bytes] : {std::pair{"png", PngBytes(400, 200)}, std::pair{"jpeg", JpegBytes(400, 200)}}) {
        SCOPED_TRACE(format);
        const std::optional<engine::Bitmap> picture = engine::DecodePicture(bytes);
        // This must stop the test on failure, as the lines below dereference the picture.
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 400);
        // From 400 x 200 the centred square is columns 100 to 299, so the colours meet at column
        // 200, its middle. A cut from either end would show one colour only.
        const engine::Bitmap square = engine::SquareThumbnail(*picture, 128);
        EXPECT_EQ(square.width, 128);
        EXPECT_EQ(square.height, 128);
        // The centred square of a half-red, half-blue picture is red on its left, blue on its
        // right (as near as JPEG keeps it).
        EXPECT_GT(square.Row(64)[0], 240);
        EXPECT_LT(square.Row(64)[2], 20);
        // Four bytes a pixel: this is the blue byte of the last pixel, 127, in row 64.
        EXPECT_GT(square.Row(64)[127 * 4 + 2], 240);
    }
    // The shorter side, 40, is already under 128, so the square keeps it.
    EXPECT_EQ(engine::SquareThumbnail(*engine::DecodePicture(PngBytes(40, 60)), 128).width, 40) << "never enlarged";
}

TEST(Pictures, OversizedOrBrokenBytesGiveNoPicture) {
    std::vector<std::uint8_t> truncated = PngBytes(64, 64);
    // Half the file keeps a valid PNG start, so the failure has to come from the missing data.
    truncated.resize(truncated.size() / 2);
    const std::vector<std::uint8_t> brokenJpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0};
    // 2049 is one past the limit and is tried on each side separately; 2048 is still accepted
    // below.
    const std::vector<std::vector<std::uint8_t>> cases = {
        PngBytes(2049, 1), PngBytes(1, 2049), JpegBytes(2049, 8), truncated, brokenJpeg, {'G', 'I', 'F', '8'}, {}};
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_FALSE(engine::DecodePicture(cases[i])) << "case " << i;
    EXPECT_TRUE(engine::DecodePicture(PngBytes(2048, 1)));
}

TEST(Pictures, ASpriteLastsAsLongAsItsHolder) {
    std::string name;
    {
        engine::PictureSprite sprite(engine::Bitmap(4, 4, engine::Bitmap::Format::Rgba8));
        name = sprite.name();
        EXPECT_TRUE(engine::Sprites().Find(name));
        // Both holders end at the closing brace. The name must survive the move and go only with
        // the last holder.
        engine::PictureSprite moved = std::move(sprite);
        EXPECT_TRUE(engine::Sprites().Find(name));
    }
    EXPECT_FALSE(engine::Sprites().Find(name));
}

} // namespace
