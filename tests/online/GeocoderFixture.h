#pragma once
// A geocoding service on loopback: answers every GET of the geocoding path with the fixture
// file it is told to serve (tests/fixtures/geocode/), and remembers the last query.
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>

#include "tests/support/HttpTestServer.h"

namespace onlinetest {

class GeocoderFixture {
public:
    GeocoderFixture() {
        http_.server().Get("/maps/api/geocode/xml", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            lastQuery_ = req.target.substr(req.target.find('?') + 1);
            std::ifstream file(std::string(SKYLINE_FIXTURES_DIR) + "/geocode/" + reply_);
            std::stringstream text;
            text << file.rdbuf();
            res.set_content(text.str(), "application/xml");
        });
        http_.Start();
    }
    void Serve(std::string file) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(file);
    }
    std::string lastQuery() {
        std::lock_guard lock(mutex_);
        return lastQuery_;
    }
    std::string address() const { return http_.Url("/maps/api/geocode/xml"); }

private:
    std::mutex mutex_;
    std::string reply_ = "ok-vn.xml";
    std::string lastQuery_;
    testsupport::HttpTestServer http_;  // last: it stops before what its routes use goes
};

} // namespace onlinetest
