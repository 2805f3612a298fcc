#pragma once
// A fresh game state on an in-memory store whose service addresses point at a real
// score-server process on loopback (SQLite in a temporary folder, rate limits off), and a
// way to let the web client run until a condition holds.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "core/Modules.h"
#include "engine/web/WebBackend.h"
#include "server/score/ScoreServerProcess.h"
#include "tests/support/FreshGame.h"
#include "tests/support/TempPath.h"

namespace onlinetest {

class ScoreServiceTest : public testing::Test {
protected:
    ScoreServiceTest() {
        engine::web::UseBackend(nullptr);
        testsupport::FreshGameState(*store);
        server = std::make_unique<score::ScoreServerProcess>(
            std::vector<std::string>{"--db", (folder.path() / "scores.db").string(), "--post-limit", "0",
                                     "--address-limit", "0"},
            (folder.path() / "server.log").string());
        Modules::SetServiceAddresses(base(), "http://127.0.0.1:1");
    }
    // The transport goes first: its idle connections would hold the server's exit up.
    ~ScoreServiceTest() override { engine::web::UseBackend(nullptr); }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(server->Port()); }

    // Polls the web client as the loop would until `done` holds or five seconds pass.
    template <class Done>
    bool PollUntil(Done done, double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) {
            engine::web::Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    // One board's reply text, fetched straight from the server.
    std::string Board(const std::string& path, const std::string& form = "table=useKorvantic&limit=30") {
        return server->Post(path, form).body;
    }

    testsupport::TempFolder folder{"online"};
    std::unique_ptr<engine::KeyValueStore> store = engine::OpenMemoryStore();
    std::unique_ptr<score::ScoreServerProcess> server;
};

} // namespace onlinetest
