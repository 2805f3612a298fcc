// social-server: accounts, friends, scores, pictures, invitations and shares for the game,
// over HTTP on one SQLite file. Endpoints and flags: server/social/README.md.
#include <iostream>

#include "server/common/ServerMain.h"
#include "server/social/SocialFields.h"
#include "server/social/SocialService.h"

// Returns 2 for a bad address or rate limit and 1 when the database cannot be opened; otherwise
// the result is that of the serving call.
int main(int argc, char** argv) {
    CLI::App app{"Social server of Skyline Sprint: accounts, friends, scores, pictures, invitations."};
    // The loopback address accepts connections from this machine only, until --listen names
    // another.
    std::string listen = "127.0.0.1:8090";
    std::string db = "social.db";
    // These texts override the defaults in ServiceOptions, so changing a default there alone has
    // no effect on this program. "200/10" means 200 requests in 10 seconds.
    std::string addressLimit = "200/10", accountLimit = "5/60", loginLimit = "10/60", writeLimit = "30/10";
    int tokenLifetime = 30 * 24 * 3600;
    http::HttpLimits limits;
    limits.maxBody = social::kMaxPictureBytes;
    app.add_option("--listen", listen, "HOST:PORT to listen on; port 0 picks a free one")->capture_default_str();
    app.add_option("--db", db, "SQLite file (or file: URI)")->capture_default_str();
    app.add_option("--token-lifetime", tokenLifetime, "seconds an access token stays valid")
        ->check(CLI::Range(1, 365 * 24 * 3600))->capture_default_str();
    app.add_option("--address-limit", addressLimit, "requests per client address: N/SECONDS, or 0 for none")
        ->capture_default_str();
    app.add_option("--account-limit", accountLimit, "new accounts per client address: N/SECONDS, or 0")
        ->capture_default_str();
    app.add_option("--login-limit", loginLimit, "log-in attempts per account: N/SECONDS, or 0")->capture_default_str();
    app.add_option("--write-limit", writeLimit, "changes per account: N/SECONDS, or 0")->capture_default_str();
    http::AddHttpFlags(app, limits);
    // Returns from main by itself on a bad flag or --help, so nothing below runs with half-read
    // options.
    CLI11_PARSE(app, argc, argv);
    http::StartLog("social-server");

    const auto address = http::ParseListen(listen);
    social::ServiceOptions options;
    const auto addresses = http::ParseRateLimit(addressLimit);
    const auto accounts = http::ParseRateLimit(accountLimit);
    const auto logins = http::ParseRateLimit(loginLimit);
    const auto writes = http::ParseRateLimit(writeLimit);
    // The limits are read as text because both "N/SECONDS" and "0" are allowed, so they are
    // checked here, before the database file is touched.
    if (!address || !addresses || !accounts || !logins || !writes) {
        std::cerr << "social-server: bad --listen or rate limit (see --help)\n";
        return 2;
    }
    // maxFriendRequests has no flag and keeps its default of 1000.
    options.tokenLifetime = std::chrono::seconds(tokenLifetime);
    options.addressLimit = *addresses;
    options.accountLimit = *accounts;
    options.loginLimit = *logins;
    options.writeLimit = *writes;

    // A pointer lets the store be built inside the try and still outlive it: the service keeps a
    // reference to it for as long as it serves.
    std::unique_ptr<social::SocialStore> store;
    try {
        store = std::make_unique<social::SocialStore>(db);
    } catch (const store::Error& error) {
        std::cerr << "social-server: " << error.what() << "\n";
        return 1;
    }
    http::HttpServer server(limits);
    http::StopOnSignals(server);
    social::SocialService service(*store, options);
    // Routes must be in place before Serve starts taking requests.
    service.Install(server);

    return http::Serve(server, "social-server", address->first, address->second);
}
