#pragma once
// Run records sent by the game after a new best: POST /PostRunRecord.php, the device id and
// the claimed score in the query, the deflated record as the body. A record is checked only
// for its size and its deflate header here; it joins the verification queue, where a
// verifier replays it (see Verifier.h).
#include <chrono>
#include <cstddef>

#include "server/common/HttpServer.h"
#include "server/common/RateLimiter.h"
#include "server/score/StoreHandle.h"

namespace score {

inline constexpr const char* kRunRecordPath = "/PostRunRecord.php";
inline constexpr const char* kRecordType = "application/octet-stream";

struct RecordOptions {
    std::size_t maxBytes = 64 * 1024;         // the game's own bound on a deflated record
    std::chrono::milliseconds timeout{10000}; // for one whole request
    http::RateLimit perDevice{5, 10};         // records per device id
};

class RunRecords {
public:
    RunRecords(VerifyStoreHandle& queue, RecordOptions options);

    // Installs the route; the records must outlive the server.
    void Install(http::HttpServer& server);

private:
    void Receive(const httplib::Request& request, httplib::Response& response, const httplib::ContentReader& reader);

    VerifyStoreHandle& queue_;
    RecordOptions options_;
    http::RateLimiter devices_;
};

} // namespace score
