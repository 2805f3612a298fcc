#pragma once
// The social server's endpoints (graph-style: JSON replies, a bearer token on every call
// about an account): accounts and log-in, the player's name, picture and score, friends and
// their scores, invitations and shares. Endpoints and replies: server/social/README.md.
#include <chrono>
#include <cstdint>
#include <optional>

#include "server/common/HttpServer.h"
#include "server/common/RateLimiter.h"
#include "server/social/SocialStore.h"

namespace social {

struct ServiceOptions {
    std::chrono::seconds tokenLifetime{std::chrono::hours(24 * 30)};
    http::RateLimit addressLimit{200, 10}; // every request, per client address
    http::RateLimit accountLimit{5, 60};   // new accounts, per client address
    http::RateLimit loginLimit{10, 60};    // log-in attempts, per account id
    http::RateLimit writeLimit{30, 10};    // changes, per account
    int maxFriendRequests = 1000;          // friends an account may ask for
};

class SocialService {
public:
    SocialService(SocialStore& store, const ServiceOptions& options);

    // Adds the routes and the checks made before any body is read.
    void Install(http::HttpServer& server);

private:
    struct Caller {
        std::int64_t id = 0;
        std::string tokenDigest;
    };
    using Handler = void (SocialService::*)(const Caller&, const httplib::Request&, httplib::Response&);

    // Runs `handler` for the account the request's token opens, or refuses with 401.
    void WithCaller(Handler handler, bool changes, const httplib::Request& request, httplib::Response& response);

    void CreateAccount(const httplib::Request& request, httplib::Response& response);
    void LogIn(const httplib::Request& request, httplib::Response& response);
    void PublicPicture(const httplib::Request& request, httplib::Response& response);
    void LogOut(const Caller& caller, const httplib::Request& request, httplib::Response& response);
    void Me(const Caller& caller, const httplib::Request& request, httplib::Response& response);
    void MyPicture(const Caller& caller, const httplib::Request& request, httplib::Response& response);
    void SetMyPicture(const Caller& caller, const httplib::Request& request, httplib::Response& response);
    void MyFriends(const Caller& caller, const httplib::Request& request, httplib::Response& response);
    void AddFriend(const Caller& caller, const httplib::Request& request, httplib::Response& response);
    void PostScore(const Caller& caller, const httplib::Request& request, httplib::Response& response);
    void UserScores(const Caller& caller, const httplib::Request& request, httplib::Response& response);
    void FriendsScores(const Caller& caller, const httplib::Request& request, httplib::Response& response);
    void Invite(const Caller& caller, const httplib::Request& request, httplib::Response& response);
    void MyInvitations(const Caller& caller, const httplib::Request& request, httplib::Response& response);
    void ShareLink(const Caller& caller, const httplib::Request& request, httplib::Response& response);

    void ServePicture(std::int64_t user, httplib::Response& response);

    SocialStore& store_;
    ServiceOptions options_;
    http::RateLimiter addresses_, accounts_, logins_, writers_;
};

} // namespace social
