#pragma once
// A geocoding service on loopback: answers every GET of the geocoding path with the fixture
// file it is told to serve (tests/fixtures/geocode/), and remembers the last query.
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

namespace onlinetest {

class GeocoderFixture {
public:
    GeocoderFixture() {
        server_.set_keep_alive_max_count(1);
        server_.Get("/maps/api/geocode/xml", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            lastQuery_ = req.target.substr(req.target.find('?') + 1);
            std::ifstream file(std::string(SKYLINE_FIXTURES_DIR) + "/geocode/" + reply_);
            std::stringstream text;
            text << file.rdbuf();
            res.set_content(text.str(), "application/xml");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~GeocoderFixture() {
        server_.stop();
        thread_.join();
    }
    void Serve(std::string file) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(file);
    }
    std::string lastQuery() {
        std::lock_guard lock(mutex_);
        return lastQuery_;
    }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_) + "/maps/api/geocode/xml"; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string reply_ = "ok-vn.xml";
    std::string lastQuery_;
};

} // namespace onlinetest
