// Costs of the interface toolkit on the CPU: shaping a text (mark-up, bidi, HarfBuzz), laying
// shaped text out into glyph quads, best fit, and whole interface frames (layout and draw
// list) for the test dialog and for a long scrolled list. The last benchmark draws the test
// dialog through OpenGL off screen.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/device/Device.h"
#include "engine/text/TextLayout.h"
#include "engine/widgets/UiRenderer.h"
#include "engine/window/OffscreenTarget.h"
#include "tests/engine/widgets/TestDialog.h"

namespace {

struct Sample {
    const char* text;
    const char* fontList;
};
const Sample kSamples[] = {
    {"While running, you will see different items on your way. Pick them up, if you collect the neccessary number, you will be "
     "rewarded with the gift as shown above.", "B"},
    {"أثناء الجري، سترى عناصر مختلفة في طريقك. التقطها، وإذا جمعت العدد المطلوب، ستحصل على الهدية الموضحة أعلاه.", "B/ar"},
    {"走りながら、道にいろいろなアイテムが見えます。 必要な数を集めると、 上に示したギフトがもらえます。", "B/ja"},
};

void BM_ShapeText(benchmark::State& state) {
    const Sample& s = kSamples[state.range(0)];
    engine::text::ShapeText(s.text, s.fontList);  // fonts opened outside the timing
    for (auto _ : state) benchmark::DoNotOptimize(engine::text::ShapeText(s.text, s.fontList));
    state.SetLabel(s.fontList);
}
BENCHMARK(BM_ShapeText)->DenseRange(0, 2);

void BM_LayoutShapedText(benchmark::State& state) {
    const Sample& s = kSamples[state.range(0)];
    const engine::text::ShapedText shaped = engine::text::ShapeText(s.text, s.fontList);
    const engine::text::LayoutOptions options{.pixelSize = 24};
    engine::text::LayoutText(shaped, options, {300, 600});  // glyphs rasterised outside the timing
    std::size_t lines = 0;
    for (auto _ : state) {
        const engine::text::TextLayout laid = engine::text::LayoutText(shaped, options, {300, 600});
        lines = laid.lines.size();
        benchmark::DoNotOptimize(laid.quads.data());
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_LayoutShapedText)->DenseRange(0, 2);

void BM_BestFit(benchmark::State& state) {
    const engine::text::ShapedText shaped = engine::text::ShapeText(kSamples[0].text, "B");
    const engine::text::LayoutOptions options{.pixelSize = 40, .bestFit = true, .minPixelSize = 8};
    float size = 0;
    for (auto _ : state) size = engine::text::LayoutText(shaped, options, {300, 120}).pixelSize;
    state.counters["pixelSize"] = size;
}
BENCHMARK(BM_BestFit);

// A frame of the test dialog: layout, labels from their caches, the draw list.
void BM_DialogFrame(benchmark::State& state) {
    engine::device::SetScreen({480, 800});
    engine::Scene scene;
    widgettest::BuildTestDialog(scene);
    scene.RunStarts();
    engine::UiDrawList list;
    engine::BuildInterface(scene, list);
    for (auto _ : state) {
        engine::BuildInterface(scene, list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices().size());
    state.counters["batches"] = static_cast<double>(list.batches().size());
}
BENCHMARK(BM_DialogFrame);

// A scroll view over `rows` rows (panel, icon, name, score, button), scrolled a little every
// frame: the rows move, their text is not laid out again, rows outside the view are skipped.
void BM_ScrolledListFrame(benchmark::State& state) {
    using widgettest::Child;
    engine::device::SetScreen({480, 800});
    engine::Scene scene;
    engine::GameObject* root = scene.CreateObject("Interface");
    root->AddComponent<engine::Canvas>();
    engine::GameObject* view = Child(scene, root, "Board", {0, 0}, {1, 1}, {20, 100}, {-20, -100});
    view->AddComponent<engine::Image>()->sprite = "ui/panel";
    view->AddComponent<engine::ScrollView>();
    engine::GameObject* content = Child(scene, view, "Content", {0, 1}, {1, 1}, {0, 0}, {0, 0});
    content->GetComponent<engine::RectTransform>()->pivot = {0.5f, 1};
    auto* column = content->AddComponent<engine::VerticalLayout>();
    column->fitContent = true;
    column->spacing = 8;
    const int rows = static_cast<int>(state.range(0));
    for (int i = 0; i < rows; ++i) {
        engine::GameObject* row = Child(scene, content, "Row", {0, 1}, {0, 1}, {0, -88}, {440, 0});
        row->AddComponent<engine::Image>()->sprite = "ui/button";
        Child(scene, row, "Icon", {0, 0.5f}, {0, 0.5f}, {12, -32}, {76, 32})->AddComponent<engine::Image>()->sprite = "ui/circle";
        widgettest::Caption(Child(scene, row, "Name", {0, 0}, {1, 1}, {90, 8}, {-160, -8}), "Player " + std::to_string(i), "B", 26,
                            {0.1f, 0.1f, 0.2f, 1}, engine::Alignment::MiddleLeft);
        widgettest::Caption(Child(scene, row, "Score", {1, 0}, {1, 1}, {-150, 8}, {-90, -8}), std::to_string(1000 * (rows - i)), "A", 24,
                            {0.1f, 0.1f, 0.2f, 1});
        engine::GameObject* play = Child(scene, row, "Play", {1, 0.5f}, {1, 0.5f}, {-80, -32}, {-12, 32});
        play->AddComponent<engine::Image>()->sprite = "ui/pill";
        play->AddComponent<engine::Button>();
    }
    scene.RunStarts();
    engine::UiDrawList list;
    engine::BuildInterface(scene, list);
    engine::RectTransform* moving = content->GetComponent<engine::RectTransform>();
    float y = 0;
    for (auto _ : state) {
        y = y > 2000 ? 0 : y + 3.5f;
        moving->anchoredPosition.y = y;
        engine::BuildInterface(scene, list);
        benchmark::DoNotOptimize(list.vertices().data());
    }
    state.counters["drawnWidgets"] = static_cast<double>(list.widgets().size());
}
BENCHMARK(BM_ScrolledListFrame)->Arg(50)->Arg(500);

// The test dialog drawn off screen: draw list, GL submission and the wait for the picture.
void BM_GlDialogFrame(benchmark::State& state) {
    auto target = engine::window::OffscreenTarget::Open(480, 800, 1);
    if (!target) return state.SkipWithError("no off-screen OpenGL");
    engine::device::SetScreen({480, 800});
    engine::Scene scene;
    widgettest::BuildTestDialog(scene);
    scene.RunStarts();
    auto renderer = engine::MakeGlUiRenderer();
    if (!renderer) return state.SkipWithError("the interface shaders do not build");
    engine::UiDrawList list;
    for (auto _ : state) {
        engine::BuildInterface(scene, list);
        renderer->Draw(list, target->viewport());
        target->Finish();
    }
}
BENCHMARK(BM_GlDialogFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
