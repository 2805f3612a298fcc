#pragma once
// The six endpoints of the score service on an HTTP server: POST only, forms in, plain
// text out ("Done", board rows, a record or "null"), every refusal a 4xx/5xx with an
// "error: ..." body.
#include <chrono>
#include <optional>

#include "server/common/HttpServer.h"
#include "server/common/RateLimiter.h"
#include "server/score/Offers.h"
#include "server/score/PostWriter.h"
#include "server/score/StoreHandle.h"

namespace score {

struct ServiceOptions {
    http::RateLimit postLimit{5, 10};      // posts per device id
    http::RateLimit addressLimit{100, 10}; // requests per client address
    std::optional<std::chrono::sys_days> today; // the day of the offers; the UTC date when unset
    VerifyStoreHandle* verifiedBoards = nullptr; // when set, the world and country boards rank verified bests
};

class ScoreService {
public:
    ScoreService(StoreHandle& store, PostWriter& writer, OfferBook offers, const ServiceOptions& options);

    // Installs the routes; the service must outlive the server. `otherPaths` are routes
    // installed beside them (the video uploads): the same checks of method and address.
    void Install(http::HttpServer& server, const std::vector<std::string>& otherPaths = {});

private:
    void PostScore(const form::Fields& fields, httplib::Response& response);
    void GetBoard(Board board, const form::Fields& fields, httplib::Response& response);
    void GetOffer(std::string_view table, const std::vector<std::string>& offers, const form::Fields& fields,
                  httplib::Response& response) const;

    StoreHandle& store_;
    PostWriter& writer_;
    OfferBook offers_;
    ServiceOptions options_;
    http::RateLimiter devices_;
    http::RateLimiter addresses_;
};

} // namespace score
