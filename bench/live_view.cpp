// The race's live view per frame: capturing the showcase scene at 60 x 80 off screen (drawing
// it, the asynchronous read-back, made upright) and JPEG-encoding it; and on the other side
// decoding a frame into the fixed picture and uploading it to the strip's texture. Then whole
// frames of a race against single-player frames in the same run: the 480 x 800 view and the
// interface with the opponent strip each frame, and in a race every sixth frame (0.1 s at 60
// frames a second) a picture captured and encoded, and between them one received, decoded and
// shown; median and 99th percentile of each. Mesa's llvmpipe with two threads unless
// LP_NUM_THREADS says otherwise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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
    engine::GameObject* camera = nullptr;

    Stage() {
        setenv("LP_NUM_THREADS", "2", 0);
        target = engine::window::OffscreenTarget::Open(480, 800, 1);
        if (!target) {
            error = "no off-screen OpenGL";
            return;
        }
        if ((error = showcase::LoadContent()).empty()) camera = showcase::Build(scene).camera;
        renderer = engine::render::MakeGlRenderer();
        if (!renderer) error = "no GL renderer";
    }
};

// A frame as the opponent sends it: the view captured once and encoded.
std::vector<std::uint8_t> SentFrame(Stage& stage, engine::window::ViewCapturer& capturer) {
    engine::window::RequestViewCapture(60, 80);
    capturer.Serve(stage.scene, *stage.renderer);
    capturer.Drain();
    return engine::render::EncodeJpeg(*engine::window::TakeViewCapture());
}

// The opponent strip: an interface with one image showing the received picture.
struct Strip {
    std::shared_ptr<engine::Bitmap> bitmap = std::make_shared<engine::Bitmap>(60, 80, engine::Bitmap::Format::Rgba8);
    engine::Scene ui;
    std::unique_ptr<engine::UiRenderer> drawer = engine::MakeGlUiRenderer();
    engine::render::Image picture{60, 80, std::vector<std::uint8_t>(60 * 80 * 4)};

    Strip() {
        engine::Sprites().Add("bench/opponent", {bitmap});
        engine::GameObject* canvas = ui.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* strip = ui.CreateObject("Strip", canvas);
        strip->AddComponent<engine::RectTransform>()->sizeDelta = {96, 128};
        strip->AddComponent<engine::Image>()->sprite = "bench/opponent";
    }
    // A received frame decoded into the picture, whose texture is uploaded at the next draw.
    bool Receive(const std::vector<std::uint8_t>& jpeg) {
        if (!engine::render::DecodeJpegInto(jpeg, 60, 80, picture)) return false;
        bitmap->pixels = picture.rgba;
        ++bitmap->version;
        return true;
    }
    void Draw(const Stage& stage) {
        engine::UiDrawList list;
        engine::BuildInterface(ui, list);
        drawer->Draw(list, stage.target->viewport());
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
    const std::vector<std::uint8_t> jpeg = SentFrame(stage, capturer);
    Strip strip;
    for (auto _ : state) {
        if (!strip.Receive(jpeg)) return state.SkipWithError("decode failed");
        strip.Draw(stage);
        stage.target->Finish();
    }
}

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Argument: 0 a single-player frame, 1 a race frame.
void BM_RaceFrame(benchmark::State& state) {
    Stage stage;
    if (!stage.error.empty()) return state.SkipWithError(stage.error.c_str());
    const bool race = state.range(0) == 1;
    engine::window::ViewCapturer capturer;
    engine::window::ClearViewCaptures();
    const std::vector<std::uint8_t> received = SentFrame(stage, capturer);
    Strip strip;

    std::vector<double> frameMs;
    int frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stage.camera->SetPosition({0.2f * std::sin(0.5f * static_cast<float>(frame)), 6.2f, -8.5f});
        if (race && frame % 6 == 0) engine::window::RequestViewCapture(60, 80);
        stage.renderer->Render(stage.scene, stage.target->viewport());
        if (race) {
            capturer.Serve(stage.scene, *stage.renderer);
            if (const std::optional<engine::render::Image> sent = engine::window::TakeViewCapture())
                benchmark::DoNotOptimize(engine::render::EncodeJpeg(*sent).data());
            if (frame % 6 == 3) strip.Receive(received);
        }
        strip.Draw(stage);
        stage.target->Finish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        frameMs.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
        ++frame;
    }
    capturer.Drain();
    state.counters["median_ms"] = Percentile(frameMs, 0.5);
    state.counters["p99_ms"] = Percentile(frameMs, 0.99);
    state.SetLabel(std::string(race ? "race" : "single player") + ", LP_NUM_THREADS=" + std::getenv("LP_NUM_THREADS"));
}

BENCHMARK(BM_CaptureAndEncode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAndUpload)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceFrame)->ArgName("race")->Arg(0)->Arg(1)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
