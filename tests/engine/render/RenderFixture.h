#pragma once
// Off-screen drawing for the renderer's tests: one GL context for the whole test program,
// the showcase scene, and helpers to find where a world point lands in the picture.
#include <gtest/gtest.h>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/window/OffscreenTarget.h"
#include "support/TempPath.h"
#include "tests/engine/render/ShowcaseScene.h"

namespace rendertest {

inline constexpr int kWidth = 480, kHeight = 800;

// Writes a test's picture to one folder under the temporary folder and logs where, so it can
// be looked at. Each picture has a test's own name, so runs replace their pictures instead of
// piling new ones up.
inline bool SavePicture(const engine::render::Image& image, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "skyline-test-pictures";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    const std::filesystem::path file = folder / name;
    if (!engine::render::WritePng(file, image)) return false;
    engine::log::Info("{} picture: {}", name, file.string());
    return true;
}

// The shared off-screen target, or nothing on a machine without any GL (tests then skip).
inline engine::window::OffscreenTarget* Target() {
    static std::unique_ptr<engine::window::OffscreenTarget> target = engine::window::OffscreenTarget::Open(kWidth, kHeight);
    return target.get();
}

// Where a world point shows, in picture pixels from the top left, with the world bend.
inline glm::vec2 PixelOf(const engine::render::View& view, glm::vec3 world) {
    const auto& s = engine::render::Settings();
    glm::vec4 p = view.view * glm::vec4(world, 1);
    const float dx = std::max(p.z - s.bias.x, 0.0f), dy = std::max(p.z - s.bias.y, 0.0f);
    p.x += s.bend.x * dx * dx;
    p.y += s.bend.y * dy * dy;
    const glm::vec4 clip = view.projection * p;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * kWidth, (0.5f - ndc.y * 0.5f) * kHeight};
}

struct Rgb {
    float r = 0, g = 0, b = 0;
    float luminance() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};

// Mean colour (0..255) of the pixels within `radius` of a point.
inline Rgb MeanAround(const engine::render::Image& image, glm::vec2 at, int radiusX, int radiusY) {
    Rgb sum;
    int count = 0;
    for (int y = static_cast<int>(at.y) - radiusY; y <= static_cast<int>(at.y) + radiusY; ++y)
        for (int x = static_cast<int>(at.x) - radiusX; x <= static_cast<int>(at.x) + radiusX; ++x) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            sum.r += p[0];
            sum.g += p[1];
            sum.b += p[2];
            ++count;
        }
    if (count) sum = {sum.r / count, sum.g / count, sum.b / count};
    return sum;
}

// Luminance standard deviation over a rectangle (how much pattern it has).
inline float LuminanceSpread(const engine::render::Image& image, glm::vec2 at, int radiusX, int radiusY) {
    double sum = 0, squares = 0;
    int count = 0;
    for (int y = static_cast<int>(at.y) - radiusY; y <= static_cast<int>(at.y) + radiusY; ++y)
        for (int x = static_cast<int>(at.x) - radiusX; x <= static_cast<int>(at.x) + radiusX; ++x) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
            const double l = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            sum += l;
            squares += l * l;
            ++count;
        }
    if (!count) return 0;
    const double mean = sum / count;
    return static_cast<float>(std::sqrt(std::max(squares / count - mean * mean, 0.0)));
}

// Reads an RGBA PNG (as the game writes them); an empty image when it cannot.
inline engine::render::Image ReadPng(const std::filesystem::path& file) {
    engine::render::Image image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, file.c_str())) return image;
    png.format = PNG_FORMAT_RGBA;
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) return {};
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    return image;
}

} // namespace rendertest
