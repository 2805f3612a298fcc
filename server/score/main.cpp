// score-server: the score service of the game (boards, missions, challenges) over HTTP,
// on SQLite by default or PostgreSQL. Flags and wire format: server/score/README.md.
#include <cstdio>
#include <iostream>

#include <spdlog/spdlog.h>

#include "server/common/ServerMain.h"
#include "server/score/RunRecords.h"
#include "server/score/ScoreService.h"
#include "server/score/VerifierFlags.h"
#include "server/score/VideoUploads.h"

namespace {

// Reads a YYYY-MM-DD date; gives nothing for malformed text or a day the calendar lacks.
std::optional<std::chrono::sys_days> ParseDay(const std::string& text) {
    int year = 0;
    unsigned month = 0, day = 0;
    char rest = 0;
    // The extra %c catches trailing text: "2024-05-01" fills three fields, while "2024-05-01x"
    // fills four and is refused.
    if (std::sscanf(text.c_str(), "%4d-%2u-%2u%c", &year, &month, &day, &rest) != 3) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // sscanf accepts any digits, so this is what refuses 2024-02-30 or month 13.
    if (!date.ok()) return std::nullopt;
    return std::chrono::sys_days(date);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Score server of Skyline Sprint: boards, missions and challenges over HTTP."};
    std::string listen = "127.0.0.1:8080";
    std::string db = "scores.db";
    std::string offersPath = SKYLINE_SCORE_OFFERS;
    std::string postLimit = "5/10";
    std::string addressLimit = "100/10";
    std::string today;
    score::UploadOptions uploads;
    std::string uploadLimit = "3/600";
    // The flag counts MiB while the options count bytes: the default of 64 << 20 bytes shows as 64
    // here, and is shifted back after parsing.
    std::size_t videoMegabytes = uploads.maxBytes >> 20;
    score::VerifierOptions verifier;
    std::string boards = "all";
    http::HttpLimits limits;
    limits.threads = 16;
    app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one")->capture_default_str();
    app.add_option("--db", db, "SQLite file (or file: URI), or a postgresql:// address")->capture_default_str();
    app.add_option("--offers", offersPath, "content file of the missions and challenges")->capture_default_str();
    app.add_option("--today", today, "the day the offers are chosen for, YYYY-MM-DD (default: the UTC date)");
    app.add_option("--post-limit", postLimit, "posts per device id: N/SECONDS, or 0 for none")->capture_default_str();
    app.add_option("--address-limit", addressLimit, "requests per client address: N/SECONDS, or 0 for none")
        ->capture_default_str();
    app.add_option("--videos", uploads.folder, "folder of the uploaded videos")->capture_default_str();
    app.add_option("--video-max-mb", videoMegabytes, "largest video accepted, in MiB")
        ->check(CLI::Range(1, 4096))->capture_default_str();
    app.add_option("--upload-limit", uploadLimit, "video uploads per client address: N/SECONDS, or 0 for none")
        ->capture_default_str();
    app.add_option("--boards", boards, "what the world and country boards rank: all bests, or verified ones only")
        ->check(CLI::IsMember({"all", "verified"}))->capture_default_str();
    // The returned option is not made required here, so --game may stay empty and the server then
    // runs without a verifier of its own.
    score::AddVerifierFlags(app, verifier, "the game's executable: run one verifier of run records inside the server");
    http::AddHttpFlags(app, limits);
    // The macro returns from main by itself on --help or a bad flag, so the code below sees only
    // values that passed the checks above.
    CLI11_PARSE(app, argc, argv);
    http::StartLog("score-server");

    const auto address = http::ParseListen(listen);
    const auto posts = http::ParseRateLimit(postLimit);
    const auto requests = http::ParseRateLimit(addressLimit);
    const auto videos = http::ParseRateLimit(uploadLimit);
    // An absent --today and an unreadable one both leave day empty; the check below tells them
    // apart by looking at the text again.
    const auto day = today.empty() ? std::optional<std::chrono::sys_days>() : ParseDay(today);
    if (!address || !posts || !requests || !videos || (!today.empty() && !day)) {
        std::cerr << "score-server: bad --listen, --post-limit, --address-limit, --upload-limit or --today (see --help)\n";
        return 2;
    }
    // Must come before VideoUploads is built, since that takes the options as they are at that
    // moment.
    uploads.maxBytes = videoMegabytes << 20;
    uploads.perAddress = *videos;
    score::OfferBook offers;
    std::unique_ptr<score::VideoUploads> videoUploads;
    // A bad offers file or a video folder that cannot be created ends the program with status 2
    // before any server object exists.
    try {
        offers = score::LoadOffers(offersPath);
        videoUploads = std::make_unique<score::VideoUploads>(uploads);
    } catch (const std::exception& error) {
        std::cerr << "score-server: " << error.what() << "\n";
        return 2;
    }

    // Declared after videoUploads, so it is destroyed first: the uploads must outlive the server,
    // whose route calls into them.
    http::HttpServer server(limits);
    http::StopOnSignals(server);
    score::StoreHandle store(db);
    store.Get(); // open now, so that the log says at once whether the database is there
    // SQLite lets one writer in at a time, so more than 1 would gain nothing there; PostgreSQL
    // gets 4.
    score::PostWriter writer(store, score::IsPostgresAddress(db) ? 4 : 1);
    score::VerifyStoreHandle queue(db);
    queue.Get();
    // The queue is passed only for --boards verified; a null pointer stands for ranking all bests.
    score::ScoreService service(store, writer, std::move(offers),
                                {*posts, *requests, day, boards == "verified" ? &queue : nullptr});
    // Run records take the same N/SECONDS allowance per device as score posts, from --post-limit.
    score::RunRecords records(queue, {.perDevice = *posts});
    // Declared after the queue it works on, so on the way out of main it is destroyed while the
    // queue still exists.
    std::unique_ptr<score::VerifierThread> verifierThread;
    if (!verifier.game.empty()) {
        try {
            verifierThread = std::make_unique<score::VerifierThread>(queue, verifier);
        } catch (const std::exception& error) {
            std::cerr << "score-server: " << error.what() << "\n";
            return 2;
        }
    } else {
        spdlog::info("no --game: run records wait in the queue for score-verifier processes");
    }
    videoUploads->Install(server);
    records.Install(server);
    // The service is also given the two paths that the uploads and the run records have just
    // installed for themselves.
    service.Install(server, {score::kUploadPath, score::kRunRecordPath});

    return http::Serve(server, "score-server", address->first, address->second);
}
