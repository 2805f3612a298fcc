// The web client's cost to the frame: a real score-server and a picture server on loopback,
// the results page's work (store, three boards, then the world board's 30 rows' pictures, 512 x 512 PNGs
// decoded and cut to 128) run through the game loop at 60 frames a second, and the time each
// frame spends in the loop; then the cost of a frame's poll with nothing in flight.
//   bench_web_client [--pictures N]    (BENCH_WEB_TRACE=1 also prints every frame over 5 ms)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <unistd.h>

#include "core/Modules.h"
#include "engine/loop/GameLoop.h"
#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "engine/web/WebBackend.h"
#include "engine/widgets/Sprites.h"
#include "engine/widgets/Widgets.h"
#include "online/ScoreExchanges.h"
#include "online/WebPicture.h"
#include "server/score/ScoreServerProcess.h"

namespace {

using Clock = std::chrono::steady_clock;

// Encodes a synthetic RGBA image through a file and reads the bytes back in binary, so the picture
// handler later answers from memory. The folder must already exist.
std::string PngText(const std::filesystem::path& folder, int side) {
    engine::render::Image image{side, side, std::vector<std::uint8_t>(static_cast<std::size_t>(side) * side * 4)};
    // The bytes run 0, 7, 14 and so on; index 36 gives 252 % 251 = 1. The pattern repeats every
    // 251 bytes, which doesn't line up with four-byte pixels, so neighbouring pixels differ.
    for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 7 % 251);
    engine::render::WritePng(folder / "p.png", image);
    std::ifstream in(folder / "p.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

} // namespace

// Exits with 0 only if every requested picture appeared and no frame took more than 16.7 ms, so a
// script can use it as a pass or fail check.
int main(int argc, char** argv) {
    int pictures = 30;
    // Stopping one short of argc guarantees a value after the flag; a trailing --pictures is
    // ignored, and text that isn't a number becomes 1.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--pictures") == 0) pictures = std::max(1, std::atoi(argv[i + 1]));

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("bench-web-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string png = PngText(folder, 512);
    httplib::Server pictureServer;
    pictureServer.set_keep_alive_max_count(1);  // a worker per picture, freed at once
    pictureServer.Get(R"(/p/(\d+)\.png)", [&](const httplib::Request&, httplib::Response& res) { res.set_content(png, "image/png"); });
    // Bound before the thread starts, because the avatar addresses below need the port number.
    const int picturePort = pictureServer.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { pictureServer.listen_after_bind(); });

    score::ScoreServerProcess server({"--db", (folder / "scores.db").string(), "--post-limit", "0", "--address-limit", "0"},
                                     (folder / "server.log").string());
    for (int i = 0; i < pictures; ++i) {
        // The address travels inside a form body, so its colons and slashes are percent-encoded by
        // hand: %3A and %2F.
        const std::string avatar = "http%3A%2F%2F127.0.0.1%3A" + std::to_string(picturePort) + "%2Fp%2F" + std::to_string(i) + ".png";
        // Scores fall from 5000 by one per row, so no two of these rows tie.
        server.Post("/PostScoreQV.php", "table=useKorvantic&idUser=bench" + std::to_string(i) + "&name=Runner" +
                                            std::to_string(i) + "&avatar=" + avatar + "&score=" + std::to_string(5000 - i) +
                                            "&country=US&win=" + std::to_string(i % 3) + "&lose=1&fail=0");
    }

    auto store = engine::OpenMemoryStore();
    // Modules gets a plain pointer; the local `store` keeps ownership and has to outlive the
    // frames below.
    Modules::store = store.get();
    Modules::SetServiceAddresses("http://127.0.0.1:" + std::to_string(server.Port()), "http://127.0.0.1:1");
    engine::Sprites();  // the interface's own shapes, drawn at the game's start-up
    engine::Scene scene;
    engine::GameLoop loop{scene};
    std::vector<engine::GameObject*> rows;
    for (int i = 0; i < pictures; ++i) {
        rows.push_back(scene.CreateObject("Avatar" + std::to_string(i)));
        // This starting sprite doubles as the "not loaded yet" mark that the shown count compares
        // against.
        rows.back()->AddComponent<engine::Image>()->sprite = "icon/player";
    }

    // The page's work, stepped frame by frame as its routines would.
    std::vector<double> frames;
    const online::StoreTicket store_ = online::PostPlayerRow();
    std::vector<engine::web::Request> boards;
    bool picturesAsked = false;
    // A deadline, so that a failed exchange or picture ends the run with a short count instead of
    // looping for ever.
    const auto end = Clock::now() + std::chrono::seconds(20);
    int shown = 0;
    while (Clock::now() < end && shown < pictures) {
        const auto start = Clock::now();
        loop.Frame(engine::GameLoop::kVirtualFrame);
        // The boards wait for the store to finish, and the empty check makes the requests go out
        // only once.
        if (store_.IsDone() && boards.empty()) {
            for (online::Board b : {online::Board::country, online::Board::world, online::Board::multiplayer})
                boards.push_back(online::FetchBoard(b));
        }
        // Index 1 is the world board because of the request order above; the emptiness test must
        // come before the indexing.
        if (!picturesAsked && !boards.empty() && boards[1].IsDone()) {
            const auto parsed = online::ParseBoard(boards[1].reply().text());  // the world board
            for (std::size_t i = 0; i < parsed.size() && i < rows.size(); ++i) LoadPictureOn(rows[i], parsed[i].avatar);
            picturesAsked = true;
        }
        // Counted afresh each frame, one for each row whose sprite has changed.
        shown = 0;
        for (engine::GameObject* row : rows) shown += row->GetComponent<engine::Image>()->sprite != "icon/player";
        // Taken before the trace and the sleep, so it covers the loop, the parsing and the picture
        // requests but not the waiting.
        frames.push_back(Milliseconds(Clock::now() - start));
        if (std::getenv("BENCH_WEB_TRACE") && frames.back() > 5) std::printf("frame %zu: %.3f ms (boards %zu, pictures asked %d, shown %d)\n", frames.size(), frames.back(), boards.size(), picturesAsked, shown);
        // 16667 microseconds is a sixtieth of a second, measured from this frame's start; a frame
        // that overran continues at once.
        std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
    }
    std::vector<double> sorted = frames;
    // Sorted for the percentiles: with 200 frames the median is entry 100 and the 99th percentile
    // entry 198. At least one picture is always awaited, so the list isn't empty.
    std::sort(sorted.begin(), sorted.end());
    const long over = std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > 16.7; });
    std::printf("results page: store + 3 boards + %d pictures (%d shown) in %zu frames\n", pictures, shown, frames.size());
    std::printf("  frame time in the loop: median %.3f ms, 99th %.3f ms, max %.3f ms; frames over 16.7 ms: %ld\n",
                sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back(), over);

    // Idle: nothing in flight.
    constexpr int kIdle = 1000000;
    const auto idleStart = Clock::now();
    for (int i = 0; i < kIdle; ++i) engine::web::Poll();
    // Milliseconds times 1e6 gives nanoseconds: 5 ms for the million polls prints as 5.0 ns.
    std::printf("idle poll: %.1f ns a frame\n", Milliseconds(Clock::now() - idleStart) * 1e6 / kIdle);

    engine::web::UseBackend(nullptr);
    // Stopping makes the listening call return; without it the join would never finish.
    pictureServer.stop();
    serving.join();
    std::filesystem::remove_all(folder);
    return shown == pictures && over == 0 ? 0 : 1;
}
