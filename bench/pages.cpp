// Opening the shop and the characters page in the whole game, every frame drawn off screen
// at 480 x 800 as the player would see it (Mesa's llvmpipe with two threads unless
// LP_NUM_THREADS says otherwise). A frame is the game loop's 1/60 s, the 3D picture, the
// interface and the wait for the picture. For each page, opened from the menu `rounds`
// times:
//   first_ms  the press of the menu's button and the page's first drawn frame, together;
//   build_ms  the worst frame while the page's lists are built, one entry a physics step
//             (the shop has no list to build: its first half second); the first round also
//             draws the entries' pictures, later ones find them drawn;
//   steady_ms the median frame once the page stands.
// The characters page's boards tab is opened the same way from its heroes tab. The preview's
// cost is the median steady frame of the characters page with its turning preview less the
// same with the preview hidden, measured over alternating frames. The menu's median frame is
// printed first for comparison; last, what drawing one list entry's picture takes.
//
//   bench_pages [rounds=5]
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "app/FrameDrawer.h"
#include "app/GameSetup.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/loop/GameLoop.h"
#include "engine/render/ModelPictures.h"
#include "engine/scene/Presentation.h"
#include "engine/store/KeyValueStore.h"
#include "engine/web/WebBackend.h"
#include "engine/window/GameArea.h"
#include "engine/window/OffscreenTarget.h"
#include "flow/SceneFlow.h"
#include "progression/PageConstructHero.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Bench {
    app::GameWorld& world;
    engine::window::OffscreenTarget& target;
    app::FrameDrawer drawer;
    engine::GameLoop loop{world.scene, Modules::store};

    Bench(app::GameWorld& w, engine::window::OffscreenTarget& t) : world(w), target(t) {
        loop.hooks().stepPhysics = world.hooks.stepPhysics;
    }

    // One drawn frame, `before` run first inside the timing; its wall milliseconds.
    double Frame(const std::function<void()>& before = {}) {
        const Clock::time_point start = Clock::now();
        if (before) before();
        loop.Frame(engine::GameLoop::kVirtualFrame);
        drawer.Draw(world.scene, target.viewport());
        target.Finish();
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    engine::GameObject* MainPage() { return world.scene.FindWithTag("MainCamera"); }
    PageConstructHero* Characters() {
        engine::GameObject* camera = Modules::containHeroConstruct ? Modules::containHeroConstruct->Find("MainCamera") : nullptr;
        return camera ? camera->GetComponent<PageConstructHero>() : nullptr;
    }
};

struct PageFigures {
    std::vector<double> first, build, steady;
    void Print(const char* page) const {
        fmt::print("{:<18} first {:6.2f} ms (worst {:6.2f})   lists worst {:6.2f} ms (median of rounds; {:6.2f} in the first)   steady {:6.2f} ms\n",
                   page, Median(first), first.empty() ? 0 : *std::max_element(first.begin(), first.end()), Median(build),
                   build.empty() ? 0 : build.front(), Median(steady));
    }
};

// Opens a page with `press`, times its first frame, the worst frame while `building` holds
// (at least `least` frames), then the median of 60 frames; leaves with `leave`.
void OpenPage(Bench& bench, PageFigures& figures, const std::function<void()>& press, const std::function<bool()>& building,
              int least, const std::function<void()>& leave) {
    figures.first.push_back(bench.Frame(press));
    double worst = 0;
    for (int i = 0; i < least || building(); ++i) worst = std::max(worst, bench.Frame());
    figures.build.push_back(worst);
    std::vector<double> steady;
    for (int i = 0; i < 60; ++i) steady.push_back(bench.Frame());
    figures.steady.push_back(Median(steady));
    if (leave) leave();
    bench.Frames(30);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    setenv("LP_NUM_THREADS", "2", 0);
    auto target = engine::window::OffscreenTarget::Open(engine::window::kReferenceWidth, engine::window::kReferenceHeight);
    if (!target) return fmt::print("no off-screen OpenGL\n"), 1;
    engine::device::SetScreen({engine::window::kReferenceWidth, engine::window::kReferenceHeight});
    engine::GameLoop::ResetClock();
    engine::GameRandom().Seed(1);
    engine::web::UseOffline("offline: a bench");
    scene_flow::SetAcceptForPlayer(true);
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "bench-pages-sound-cache";
    engine::Sounds().SetCacheFolder(cache);
    std::unique_ptr<engine::KeyValueStore> store = engine::OpenMemoryStore();
    std::string error;
    std::unique_ptr<app::GameWorld> world = app::StartGame(*store, true, error);
    if (!world) return fmt::print("{}\n", error), 1;
    engine::presentation::SetFramesDrawn(true);
    Bench bench(*world, *target);
    if (!bench.drawer.world) return fmt::print("the shaders do not build\n"), 1;
    // Through the gate, the loading screen and the guide's first menu.
    for (int i = 0; i < 600 && !(Modules::statusGame == StatusGame::menu && bench.MainPage() && Modules::containHeroConstruct); ++i)
        bench.Frame();
    if (!bench.MainPage() || !bench.Characters()) return fmt::print("the menu never came\n"), 1;
    Modules::gameGuide = "NO";
    bench.Frames(120);
    std::vector<double> menu;
    for (int i = 0; i < 120; ++i) menu.push_back(bench.Frame());

    PageFigures shop, heroes, boards;
    std::vector<double> withPreview, withoutPreview;
    const auto home = [&](engine::GameObject* page) { return [&bench, page] { slots::CallOn(page->Find("MainCamera"), "ButtonGoHomeClick"); }; };
    for (int round = 0; round < rounds; ++round) {
        OpenPage(bench, shop, [&] { slots::CallOn(bench.MainPage(), "ButtonShopClick"); }, [] { return false; }, 30,
                 home(Modules::containShopItem));
        PageConstructHero* page = bench.Characters();
        const auto listsBuilding = [page] { return page->hero.mesLoadList || page->skis.mesLoadList; };
        OpenPage(bench, heroes, [&] { slots::CallOn(bench.MainPage(), "ButtonHeroClick"); }, listsBuilding, 1, {});
        // The preview's share: alternate frames with it shown and hidden.
        for (int i = 0; i < 60; ++i) {
            const bool shown = i % 2 == 0;
            double ms = bench.Frame([&] { slots::SetShown(page->heroChooseShow, shown); });
            (shown ? withPreview : withoutPreview).push_back(ms);
        }
        slots::SetShown(page->heroChooseShow, true);
        OpenPage(bench, boards, [&] { page->ButtonBuySkisClick(true); }, listsBuilding, 1,
                 home(Modules::containHeroConstruct));
    }
    fmt::print("{} rounds, {} ({}), LP_NUM_THREADS={}\n", rounds, target->backend(), "480 x 800", std::getenv("LP_NUM_THREADS"));
    fmt::print("{:<18} steady {:6.2f} ms\n", "menu", Median(menu));
    shop.Print("shop");
    heroes.Print("characters/heroes");
    boards.Print("characters/boards");
    // One entry's picture on its own: fresh poses of the first hero, drawn one at a time.
    std::vector<double> picture;
    for (int i = 0; i < 20; ++i) {
        engine::render::ModelPicture({"hero", "Idle", 0.25f, {0, 100.0f + static_cast<float>(i), 0}, 200, 160});
        const Clock::time_point start = Clock::now();
        engine::render::DrawModelPictures(*bench.drawer.world);
        target->Finish();
        picture.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    fmt::print("entry pictures drawn: {}; one picture {:.2f} ms (median of 20)\n", engine::render::ModelPicturesDrawn(), Median(picture));
    fmt::print("preview: frame {:.2f} ms with it, {:.2f} ms without: {:.2f} ms a frame\n", Median(withPreview), Median(withoutPreview),
               Median(withPreview) - Median(withoutPreview));
    std::filesystem::remove_all(cache);
    return 0;
}
