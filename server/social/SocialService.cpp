/*
 * Answers the social server's HTTP requests: accounts and log-in, friends, pictures, scores,
 * invitations and shared links. A request first passes the per-address limit, then its route's
 * wrapper, which turns a database error into a 503. Routes that need a caller go on through
 * WithCaller, which finds the account behind the access token and, for changes, applies the
 * per-account limit. Handlers check their fields before they write to the store. Account creation
 * hands out a secret and log-in trades it for a token; the store is given only the digests of
 * both.
 */
#include "server/social/SocialService.h"

#include <functional>
#include <string>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "server/common/FormCodec.h"
#include "server/social/Secrets.h"
#include "server/social/SocialFields.h"

namespace social {
namespace {

using json = nlohmann::json;

constexpr int kFriendsBoardRows = 30;

std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Errors share one shape, {"error": {"code": ..., "message": ...}}: a fixed word for programs and
// a sentence for people.
void Refuse(httplib::Response& response, int status, const char* code, std::string_view message) {
    response.status = status;
    response.set_content(json{{"error", {{"code", code}, {"message", message}}}}.dump(), "application/json");
}

void Reply(httplib::Response& response, const json& body) { response.set_content(body.dump(), "application/json"); }

// The id goes out as a string, because JSON readers that keep numbers as doubles lose digits above
// 2^53.
json PersonJson(const Person& person) { return {{"id", std::to_string(person.id)}, {"name", person.name}}; }

json ScoresJson(const std::vector<ScoreEntry>& entries) {
    json data = json::array();
    for (const ScoreEntry& entry : entries) data.push_back({{"score", entry.score}, {"user", PersonJson(entry.user)}});
    return {{"data", data}};
}

// "Ann Lee" gives "Ann"; without a space, find returns npos and the whole name is kept.
std::string FirstWord(const std::string& name) { return name.substr(0, name.find(' ')); }

// The form of a POST, or nothing after refusing it.
std::optional<form::Fields> ReadForm(const httplib::Request& request, httplib::Response& response) {
    // On failure the response is already filled in, so a caller must return at once when it gets
    // nothing.
    auto fields = form::Decode(request.body);
    if (!fields) Refuse(response, 400, "bad_request", "malformed form");
    return fields;
}

// The access token: "Authorization: Bearer T", or the "access_token" query field.
std::string TokenOf(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    // "Bearer " is 7 characters long and must match in case. A header that starts with it wins
    // over the query field; any other Authorization value is passed over.
    if (header.starts_with("Bearer ")) return header.substr(7);
    return request.get_param_value("access_token");
}

// A free-text field, cleaned; empty when absent.
std::string FieldText(const form::Fields& fields, const char* key) {
    const std::string* value = form::Find(fields, key);
    return value ? ReadText(*value) : std::string();
}

bool IsWebAddress(std::string_view text) { return text.starts_with("http://") || text.starts_with("https://"); }

} // namespace

// Four separate allowances: addresses_ and accounts_ count by client address, logins_ by the
// account id tried, writers_ by the calling account.
SocialService::SocialService(SocialStore& store, const ServiceOptions& options)
    : store_(store), options_(options), addresses_(options.addressLimit), accounts_(options.accountLimit),
      logins_(options.loginLimit), writers_(options.writeLimit) {}

void SocialService::Install(http::HttpServer& server) {
    // Every handler answers 503, and logs why, when the database fails.
    const auto guarded = [](std::function<void(const httplib::Request&, httplib::Response&)> handler) {
        // The handler is copied into the returned function, which the server keeps after Install
        // and its local variables are gone.
        return [handler](const httplib::Request& request, httplib::Response& response) {
            try {
                handler(request, response);
            } catch (const store::Error& error) {
                spdlog::error("database: {}", error.what());
                Refuse(response, 503, "unavailable", "database unavailable");
            }
        };
    };
    // For routes without a token. The inner function captures this by pointer, so the service must
    // exist for as long as the server handles requests.
    const auto open = [&](void (SocialService::*handler)(const httplib::Request&, httplib::Response&)) {
        return guarded([this, handler](const auto& request, auto& response) { (this->*handler)(request, response); });
    };
    // For routes that need a token but do not count against the account's write limit.
    const auto reads = [&](Handler handler) {
        return guarded([this, handler](const auto& request, auto& response) { WithCaller(handler, false, request, response); });
    };
    const auto writes = [&](Handler handler) {
        return guarded([this, handler](const auto& request, auto& response) { WithCaller(handler, true, request, response); });
    };
    server.Post("/accounts", open(&SocialService::CreateAccount));
    server.Post("/login", open(&SocialService::LogIn));
    // The pattern takes digits only, so it cannot match "/me/picture".
    server.Get(R"(/(\d+)/picture)", open(&SocialService::PublicPicture));
    // Installed as a read though it drops a token, so an account that has used up its changes can
    // still log out.
    server.Post("/logout", reads(&SocialService::LogOut));
    server.Get("/me", reads(&SocialService::Me));
    server.Get("/me/picture", reads(&SocialService::MyPicture));
    server.Post("/me/picture", writes(&SocialService::SetMyPicture));
    server.Get("/me/friends", reads(&SocialService::MyFriends));
    server.Post("/me/friends", writes(&SocialService::AddFriend));
    server.Post("/me/scores", writes(&SocialService::PostScore));
    server.Get(R"(/(\d+)/scores)", reads(&SocialService::UserScores));
    server.Get("/app/scores", reads(&SocialService::FriendsScores));
    server.Post("/me/apprequests", writes(&SocialService::Invite));
    server.Get("/me/apprequests", reads(&SocialService::MyInvitations));
    server.Post("/me/feed", writes(&SocialService::ShareLink));

    // Runs before a route is chosen, so requests for unknown paths use up the address's allowance
    // too.
    server.BeforeRouting([this](const httplib::Request& request, httplib::Response& response) {
        if (addresses_.Allow(request.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
        Refuse(response, 429, "rate_limited", "too many requests from this address");
        response.set_header("Connection", "close"); // the body, if any, stays unread
        return httplib::Server::HandlerResponse::Handled;
    });
}

// Finds the caller from the access token, then runs the handler. `changes` says whether the
// request counts against the account's write limit.
void SocialService::WithCaller(Handler handler, bool changes, const httplib::Request& request,
                               httplib::Response& response) {
    const std::string token = TokenOf(request);
    Caller caller;
    if (!token.empty()) {
        caller.tokenDigest = Digest(token);
        // An unknown or expired token becomes id 0, the same as no token at all, so one check
        // below refuses all three.
        caller.id = store_.TokenUser(caller.tokenDigest, Now()).value_or(0);
    }
    if (caller.id == 0) return Refuse(response, 401, "token", "missing, unknown or expired access token");
    // Counted by account and not by token, so logging in several times gives no extra changes. It
    // comes after the token check, so requests with a bad token use up nobody's allowance.
    if (changes && !writers_.Allow(std::to_string(caller.id)))
        return Refuse(response, 429, "rate_limited", "too many changes from this account");
    (this->*handler)(caller, request, response);
}

void SocialService::CreateAccount(const httplib::Request& request, httplib::Response& response) {
    const auto fields = ReadForm(request, response);
    if (!fields) return;
    const std::string* given = form::Find(*fields, "name");
    const auto name = given ? ReadName(*given) : std::nullopt;
    if (!name) return Refuse(response, 400, "bad_request", "a name of 1 to 64 bytes is needed");
    // Asked only once the name is accepted, so a mistyped name does not cost the address one of
    // its new accounts.
    if (!accounts_.Allow(request.remote_addr))
        return Refuse(response, 429, "rate_limited", "too many new accounts from this address");
    const std::string secret = NewSecret();
    // The store gets the digest alone. The reply below is the one time the secret itself is sent,
    // and it cannot be worked out again from what is stored.
    const std::int64_t id = store_.CreateAccount(*name, Digest(secret), Now());
    spdlog::info("account {} created", id);
    Reply(response, {{"id", std::to_string(id)}, {"name", *name}, {"secret", secret}});
}

void SocialService::LogIn(const httplib::Request& request, httplib::Response& response) {
    const auto fields = ReadForm(request, response);
    if (!fields) return;
    const std::string* idText = form::Find(*fields, "id");
    const std::string* secret = form::Find(*fields, "secret");
    const auto id = idText ? ReadUserId(*idText) : std::nullopt;
    if (!id || !secret) return Refuse(response, 400, "bad_request", "id and secret are needed");
    // The id text can serve as the key because ReadUserId refuses leading zeros: "7" and "007"
    // cannot each have an allowance for the same account. The count is made before the secret is
    // looked at, so right and wrong secrets both use it up.
    if (!logins_.Allow(*idText)) return Refuse(response, 429, "rate_limited", "too many log-in attempts");
    const auto stored = store_.SecretDigest(*id);
    // An unknown account and a wrong secret get the same answer, so the reply does not tell which
    // ids exist.
    if (!stored || !SameDigest(*stored, Digest(*secret))) {
        spdlog::info("log-in refused for account {}", *id);
        return Refuse(response, 401, "login", "unknown account or wrong secret");
    }
    const std::string token = NewSecret();
    // Read once, so that the expiry and the current time passed to the store agree: at 1000 with a
    // lifetime of 3600, the token ends at 4600.
    const std::int64_t now = Now();
    store_.AddToken(Digest(token), *id, now + options_.tokenLifetime.count(), now);
    Reply(response, {{"access_token", token}, {"user_id", std::to_string(*id)},
                     {"expires_in", options_.tokenLifetime.count()}});
}

void SocialService::LogOut(const Caller& caller, const httplib::Request&, httplib::Response& response) {
    // Names just the token this request came with, not the account.
    store_.DropToken(caller.tokenDigest);
    Reply(response, {{"success", true}});
}

void SocialService::Me(const Caller& caller, const httplib::Request&, httplib::Response& response) {
    // If the store finds no name for the caller, the reply carries empty names instead of an
    // error.
    const std::string name = store_.Name(caller.id).value_or("");
    Reply(response, {{"id", std::to_string(caller.id)}, {"name", name}, {"first_name", FirstWord(name)}});
}

void SocialService::ServePicture(std::int64_t user, httplib::Response& response) {
    const auto png = store_.Picture(user);
    if (!png) return Refuse(response, 404, "not_found", "no picture");
    response.set_content(*png, "image/png");
}

void SocialService::PublicPicture(const httplib::Request& request, httplib::Response& response) {
    // The route's pattern lets through numbers that are no valid id, such as "007" or one of 25
    // digits; they get a 404 like a missing picture.
    const auto id = ReadUserId(request.matches[1].str());
    if (!id) return Refuse(response, 404, "not_found", "no such account");
    ServePicture(*id, response);
}

void SocialService::MyPicture(const Caller& caller, const httplib::Request&, httplib::Response& response) {
    ServePicture(caller.id, response);
}

void SocialService::SetMyPicture(const Caller& caller, const httplib::Request& request, httplib::Response& response) {
    // Looks at the size and the PNG header only; the image data after it is stored as sent,
    // without being decoded.
    if (!IsPicture(request.body))
        return Refuse(response, 400, "bad_request", "a PNG picture of 128 by 128 pixels, at most 64 KiB, is needed");
    store_.SetPicture(caller.id, request.body);
    Reply(response, {{"success", true}});
}

void SocialService::MyFriends(const Caller& caller, const httplib::Request&, httplib::Response& response) {
    json data = json::array();
    for (const Person& friendOf : store_.Friends(caller.id)) data.push_back(PersonJson(friendOf));
    Reply(response, {{"data", data}});
}

void SocialService::AddFriend(const Caller& caller, const httplib::Request& request, httplib::Response& response) {
    const auto fields = ReadForm(request, response);
    if (!fields) return;
    const std::string* given = form::Find(*fields, "id");
    const auto other = given ? ReadUserId(*given) : std::nullopt;
    // An account cannot befriend itself; a missing or malformed id gets the same answer.
    if (!other || *other == caller.id) return Refuse(response, 400, "bad_request", "the id of another account is needed");
    if (!store_.Name(*other)) return Refuse(response, 404, "not_found", "no such account");
    // With a limit of 3, the third request passes while the count is 2 and the fourth is refused.
    // The count does not look at who is being added, so at the limit even a repeated request is
    // refused.
    if (store_.FriendRequestsMade(caller.id) >= options_.maxFriendRequests)
        return Refuse(response, 403, "forbidden", "too many friends");
    store_.AddFriend(caller.id, *other);
    // The store is asked again after the change, so "friends" tells whether the friendship holds
    // now and not merely that the request was kept.
    Reply(response, {{"success", true}, {"friends", store_.AreFriends(caller.id, *other)}});
}

void SocialService::PostScore(const Caller& caller, const httplib::Request& request, httplib::Response& response) {
    const auto fields = ReadForm(request, response);
    if (!fields) return;
    const std::string* given = form::Find(*fields, "score");
    // Zero is a valid score; a sign, a fraction or a value above the 32-bit maximum is not.
    const auto score = given ? ReadScore(*given) : std::nullopt;
    if (!score) return Refuse(response, 400, "bad_request", "a score of 0 to 2147483647 is needed");
    store_.SetScore(caller.id, *score, Now());
    Reply(response, {{"success", true}});
}

void SocialService::UserScores(const Caller& caller, const httplib::Request& request, httplib::Response& response) {
    const auto id = ReadUserId(request.matches[1].str());
    // A malformed id, an unknown account and a stranger all get the same 403, so the reply does
    // not show whether an account exists. The caller's own id skips the friendship lookup.
    if (!id || (*id != caller.id && !store_.AreFriends(caller.id, *id)))
        return Refuse(response, 403, "forbidden", "only your own scores and your friends'");
    std::vector<ScoreEntry> entries;
    // An account without a score is no error: the reply is then an empty "data" list.
    if (auto entry = store_.Score(*id)) entries.push_back(std::move(*entry));
    Reply(response, ScoresJson(entries));
}

void SocialService::FriendsScores(const Caller& caller, const httplib::Request&, httplib::Response& response) {
    Reply(response, ScoresJson(store_.FriendsScores(caller.id, kFriendsBoardRows)));
}

void SocialService::Invite(const Caller& caller, const httplib::Request& request, httplib::Response& response) {
    const auto fields = ReadForm(request, response);
    if (!fields) return;
    const std::string* to = form::Find(*fields, "to");
    const auto recipients = to ? ReadRecipients(*to) : std::nullopt;
    if (!recipients) return Refuse(response, 400, "bad_request", "1 to 100 different account ids in \"to\"");
    // All recipients are checked before anything is stored, so a single stranger in the list means
    // that no invitation is sent.
    for (std::int64_t recipient : *recipients)
        if (!store_.AreFriends(caller.id, recipient))
            return Refuse(response, 403, "forbidden", "invitations go to friends only");
    // The message and title may be absent and are then stored as empty text. One id comes back for
    // the whole list, and the reply names it as the request.
    const std::int64_t first = store_.AddInvitations(caller.id, *recipients, FieldText(*fields, "message"), FieldText(*fields, "title"), Now());
    std::string list;
    // Rebuilt from the parsed ids, with a comma before each one but the first: 4 and 9 give "4,9".
    for (std::int64_t recipient : *recipients) list += (list.empty() ? "" : ",") + std::to_string(recipient);
    Reply(response, {{"request", std::to_string(first)}, {"to", list}});
}

void SocialService::MyInvitations(const Caller& caller, const httplib::Request&, httplib::Response& response) {
    json data = json::array();
    for (const Invitation& invitation : store_.Invitations(caller.id))
        data.push_back({{"id", std::to_string(invitation.id)}, {"from", PersonJson(invitation.from)},
                        {"message", invitation.message}, {"title", invitation.title}});
    Reply(response, {{"data", data}});
}

void SocialService::ShareLink(const Caller& caller, const httplib::Request& request, httplib::Response& response) {
    const auto fields = ReadForm(request, response);
    if (!fields) return;
    // The values are matched to the members of Share by position, so this order must follow the
    // order in which Share declares them.
    Share share{FieldText(*fields, "link"), FieldText(*fields, "name"), FieldText(*fields, "description"),
                FieldText(*fields, "picture")};
    // A missing link reads as empty text and fails this test, which makes it required; an empty
    // picture is allowed.
    if (!IsWebAddress(share.link) || (!share.picture.empty() && !IsWebAddress(share.picture)))
        return Refuse(response, 400, "bad_request", "link (and picture, when given) must be http(s) addresses");
    const std::int64_t id = store_.AddShare(caller.id, share, Now());
    // The id joins account and share: share 34 of account 12 is "12_34".
    Reply(response, {{"id", std::to_string(caller.id) + "_" + std::to_string(id)}});
}

} // namespace social
