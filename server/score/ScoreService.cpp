/*
 * Serves the game's score, board and offer requests over HTTP. A gate ahead of routing turns away
 * unknown paths, methods other than POST and addresses over their limit; what passes is decoded as
 * a form and handed to one of three handlers. Posts go through the PostWriter and wait for their
 * commit, boards are read from the score store or the verified one, and offers come from lists
 * held in memory. Each handler checks its fields before touching a store.
 */
#include "server/score/ScoreService.h"

#include <algorithm>
#include <array>
#include <functional>

#include <spdlog/spdlog.h>

#include "server/score/Refusal.h"

namespace score {
namespace {

// Board rows "name;avatar;value" joined by LF, or "null" when there are none.
std::string BoardText(const std::vector<BoardRow>& rows) {
    if (rows.empty()) return "null";
    std::string text;
    for (const BoardRow& row : rows) {
        // Every row adds at least its separators, so the text is empty only before the first row,
        // even if that row's name is empty.
        if (!text.empty()) text += '\n';
        text += row.name;
        text += ';';
        text += row.avatar;
        text += ';';
        text += std::to_string(row.value);
    }
    return text;
}

// The day changes at 00:00 UTC, whatever the server's time zone.
std::chrono::sys_days UtcToday() { return std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()); }

} // namespace

ScoreService::ScoreService(StoreHandle& store, PostWriter& writer, OfferBook offers, const ServiceOptions& options)
    : store_(store), writer_(writer), offers_(std::move(offers)), options_(options), devices_(options.postLimit),
      addresses_(options.addressLimit) {}

// Paths served by routes installed elsewhere must be passed in `otherPaths`, or the gate below
// answers them with 404.
void ScoreService::Install(http::HttpServer& server, const std::vector<std::string>& otherPaths) {
    using Handler = std::function<void(const form::Fields&, httplib::Response&)>;
    const std::array<std::pair<const char*, Handler>, 6> routes{{
        {"/PostScoreQV.php", [this](const auto& fields, auto& response) { PostScore(fields, response); }},
        {"/GetScoreQV.php", [this](const auto& fields, auto& response) { GetBoard(Board::world, fields, response); }},
        {"/GetScoreCountryQV.php",
         [this](const auto& fields, auto& response) { GetBoard(Board::country, fields, response); }},
        {"/GetDataMultiplayerQV.php",
         [this](const auto& fields, auto& response) { GetBoard(Board::race, fields, response); }},
        {"/GetMissions.php",
         [this](const auto& fields, auto& response) { GetOffer(kMissionsTable, offers_.missions, fields, response); }},
        {"/GetChallenge.php",
         [this](const auto& fields, auto& response) { GetOffer(kChallengeTable, offers_.challenges, fields, response); }},
    }};
    std::vector<std::string> paths = otherPaths;
    for (const auto& [path, handler] : routes) {
        paths.emplace_back(path);
        // The handler is captured by copy because `routes` is gone once Install returns; `paths`
        // is copied into the gate for the same reason. Both also hold `this`, so the service must
        // outlive the server's use of them.
        server.Post(path, [handler](const httplib::Request& request, httplib::Response& response) {
            const auto fields = form::Decode(request.body);
            if (!fields) return Refuse(response, 400, "malformed form");
            handler(*fields, response);
        });
    }
    // Before the body is read: unknown paths, other methods and clients over their limit.
    server.BeforeRouting([this, paths](const httplib::Request& request, httplib::Response& response) {
        using Result = httplib::Server::HandlerResponse;
        // The order matters: requests with an unknown path or a wrong method are refused without
        // using the address's allowance.
        if (std::find(paths.begin(), paths.end(), request.path) == paths.end()) {
            Refuse(response, 404, "unknown path");
        } else if (request.method != "POST") {
            Refuse(response, 405, "POST only");
            response.set_header("Allow", "POST");
        } else if (!addresses_.Allow(request.remote_addr)) {
            Refuse(response, 429, "too many requests from this address");
        } else {
            return Result::Unhandled;
        }
        response.set_header("Connection", "close"); // the body, if any, stays unread
        return Result::Handled;
    });
}

void ScoreService::PostScore(const form::Fields& fields, httplib::Response& response) {
    Checked<ScoreRow> post = ReadPost(fields);
    if (!post.value) return Refuse(response, 400, post.refusal);
    // Needs the checked device id, so it follows ReadPost; a post refused there costs the device
    // nothing.
    if (!devices_.Allow(post.value->device)) return Refuse(response, 429, "too many posts from this device");
    // Blocks this request's thread until the batch holding the row is settled, so "Done" is sent
    // only for a committed row. The row is moved away and must not be used afterwards.
    if (!writer_.Submit(std::move(*post.value))) return Refuse(response, 503, "not stored");
    response.set_content("Done", kText);
}

void ScoreService::GetBoard(Board board, const form::Fields& fields, httplib::Response& response) {
    if (std::string refusal = CheckTable(fields, kScoreTable); !refusal.empty()) return Refuse(response, 400, refusal);
    // Stays empty for the world and race boards, whose reads do not need it.
    std::string country;
    if (board == Board::country) {
        const std::string* given = form::Find(fields, "country");
        if (!given) return Refuse(response, 400, "missing field country");
        const auto code = ReadCountry(*given);
        if (!code) return Refuse(response, 400, "bad country");
        country = *code;
    }
    const int limit = ReadLimit(form::Find(fields, "limit"));
    // Generic because the two handles give different store types. It keeps the missing store, the
    // failed read and the answer the same for both.
    const auto read = [&](auto& handle, auto&& rows) {
        const auto store = handle.Get();
        if (!store) return Refuse(response, 503, "database unavailable");
        try {
            response.set_content(BoardText(rows(*store)), kText);
        } catch (const StoreError& error) {
            spdlog::error("board not read: {}", error.what());
            Refuse(response, 503, "database unavailable");
        }
    };
    // Race results are read from the score store even when verified boards are set; the world and
    // country boards switch over.
    if (options_.verifiedBoards && board != Board::race)
        read(*options_.verifiedBoards, [&](VerifyStore& queue) { return queue.ReadVerified(board, country, limit); });
    else
        read(store_, [&](ScoreStore& store) { return store.Read(board, country, limit); });
}

void ScoreService::GetOffer(std::string_view table, const std::vector<std::string>& offers,
                            const form::Fields& fields, httplib::Response& response) const {
    if (std::string refusal = CheckTable(fields, table); !refusal.empty()) return Refuse(response, 400, refusal);
    // A day set in the options replaces the current UTC date, which makes the chosen offer
    // repeatable.
    const std::string_view offer = OfferOfDay(offers, options_.today.value_or(UtcToday()));
    response.set_content(offer.empty() ? std::string("null") : std::string(offer), kText);
}

} // namespace score
