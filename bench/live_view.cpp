// The race's live view per frame: capturing the showcase scene at 60 x 80 off screen (drawing
// it, the asynchronous read-back, made upright) and JPEG-encoding it; and on the other side
// decoding a frame into the fixed picture and uploading it to the strip's texture. Mesa's
// llvmpipe with two threads unless LP_NUM_THREADS says otherwise.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "engine/render/Jpeg.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/Sprites.h"
#include "engine/widgets/UiRenderer.h"
#include "engine/widgets/Widgets.h"
#include "engine/window/OffscreenTarget.h"
#include "engine/window/ViewCapture.h"
#include "tests/engine/render/ShowcaseScene.h"

namespace {

struct Stage {
    std::unique_ptr<engine::window::OffscreenTarget> target;
    std::unique_ptr<engine::render::Renderer> renderer;
    engine::Scene scene;
    std::string error;

    Stage() {
        setenv("LP_NUM_THREADS", "2", 0);
        target = engine::window::OffscreenTarget::Open(480, 800, 1);
        if (!target) {
            error = "no off-screen OpenGL";
            return;
        }
        if ((error = showcase::LoadContent()).empty()) showcase::Build(scene);
        renderer = engine::render::MakeGlRenderer();
        if (!renderer) error = "no GL renderer";
    }
};

// One picture asked for, drawn, copied back and encoded, as a race does every 0.1 s.
void BM_CaptureAndEncode(benchmark::State& state) {
    Stage stage;
    if (!stage.error.empty()) return state.SkipWithError(stage.error.c_str());
    engine::window::ViewCapturer capturer;
    std::size_t bytes = 0;
    for (auto _ : state) {
        engine::window::RequestViewCapture(60, 80);
        capturer.Serve(stage.scene, *stage.renderer);
        capturer.Drain();
        const std::optional<engine::render::Image> picture = engine::window::TakeViewCapture();
        if (!picture) return state.SkipWithError("no picture came back");
        const std::vector<std::uint8_t> jpeg = engine::render::EncodeJpeg(*picture);
        bytes = jpeg.size();
        benchmark::DoNotOptimize(jpeg.data());
    }
    state.counters["jpeg_bytes"] = static_cast<double>(bytes);
}

// A received frame decoded into the fixed 60 x 80 picture and drawn as the strip's image
// (the texture is uploaded again because the picture changed).
void BM_DecodeAndUpload(benchmark::State& state) {
    Stage stage;
    if (!stage.error.empty()) return state.SkipWithError(stage.error.c_str());
    engine::window::ViewCapturer capturer;
    engine::window::RequestViewCapture(60, 80);
    capturer.Serve(stage.scene, *stage.renderer);
    capturer.Drain();
    const std::vector<std::uint8_t> jpeg = engine::render::EncodeJpeg(*engine::window::TakeViewCapture());
    auto bitmap = std::make_shared<engine::Bitmap>(60, 80, engine::Bitmap::Format::Rgba8);
    engine::Sprites().Add("bench/live", {bitmap});
    engine::Scene ui;
    engine::GameObject* canvas = ui.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* strip = ui.CreateObject("Strip", canvas);
    strip->AddComponent<engine::RectTransform>()->sizeDelta = {96, 128};
    strip->AddComponent<engine::Image>()->sprite = "bench/live";
    std::unique_ptr<engine::UiRenderer> drawer = engine::MakeGlUiRenderer();
    engine::render::Image picture{60, 80, std::vector<std::uint8_t>(60 * 80 * 4)};
    for (auto _ : state) {
        if (!engine::render::DecodeJpegInto(jpeg, 60, 80, picture)) return state.SkipWithError("decode failed");
        bitmap->pixels = picture.rgba;
        ++bitmap->version;
        engine::UiDrawList list;
        engine::BuildInterface(ui, list);
        drawer->Draw(list, stage.target->viewport());
        stage.target->Finish();
    }
}

BENCHMARK(BM_CaptureAndEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAndUpload)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
