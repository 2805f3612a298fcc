/*
 * Builds requests for the social server, reads the replies passed back in and keeps the accounts
 * and log-in state between them. One State serves all the functions: request builders take the
 * base address from it, and CompleteCreateAccount, CompleteLogIn and NoteReply update it from a
 * reply. UseStore replaces the accounts and log-in with the saved ones, so it belongs before the
 * first log-in. Later changes go to the store at once, but are not flushed here.
 */
#include "engine/social/Social.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace engine::social {
namespace {

using json = nlohmann::json;

// Store keys: the known accounts as one JSON list, the access token and its account id.
constexpr std::string_view kAccountsKey = "SocialAccounts";
constexpr std::string_view kTokenKey = "SocialToken";
constexpr std::string_view kUserKey = "SocialUser";
constexpr std::size_t kMaxAccounts = 20;

struct State {
    std::string base = SKYLINE_SOCIAL_SERVICE;
    KeyValueStore* store = nullptr;
    std::vector<Account> accounts;
    std::string token;
    std::string user;
};

State& Current() {
    static State state;
    return state;
}

void SaveAccounts() {
    State& state = Current();
    if (!state.store) return;
    json list = json::array();
    for (const Account& account : state.accounts)
        list.push_back({{"id", account.id}, {"name", account.name}, {"secret", account.secret}});
    state.store->SetString(kAccountsKey, list.dump());
}

void SaveLogIn() {
    State& state = Current();
    if (!state.store) return;
    state.store->SetString(kTokenKey, state.token);
    state.store->SetString(kUserKey, state.user);
}

// Moves `account` to the front of the known accounts (adding it when new).
void Remember(const Account& account) {
    auto& accounts = Current().accounts;
    // Matching by id lets a changed name or secret replace the old entry. `account` must not refer
    // into this list, since erasing shifts its elements; KnownAccounts returns a copy, so its
    // entries can be passed.
    std::erase_if(accounts, [&](const Account& known) { return known.id == account.id; });
    accounts.insert(accounts.begin(), account);
    // With 20 known accounts a new one makes 21, and the one used longest ago is dropped, from the
    // saved list too.
    if (accounts.size() > kMaxAccounts) accounts.resize(kMaxAccounts);
    SaveAccounts();
}

std::optional<json> JsonObject(std::string_view text) {
    // With exceptions off, bad text parses to a discarded value, which is not an object and so
    // ends as nothing.
    json parsed = json::parse(text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    return parsed;
}

// A missing field and one of another type both give "", so an id sent as the number 42 counts as
// absent.
std::string TextField(const json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string WithToken(std::string_view path) {
    std::string url = Current().base + std::string(path);
    // "/me?fields=first_name" already has a query and gets "&access_token=", while "/me/picture"
    // gets "?access_token=". The token is encoded so that a "&" inside it cannot end the
    // parameter.
    url += path.find('?') == std::string_view::npos ? '?' : '&';
    return url + "access_token=" + web::PercentEncode(Current().token);
}

} // namespace

void SetBaseAddress(std::string base) { Current().base = std::move(base); }
const std::string& BaseAddress() { return Current().base; }

void UseStore(KeyValueStore* store) {
    State& state = Current();
    // Keeps only the base address; the previous accounts and log-in are dropped from memory, not
    // erased from the store that held them.
    state = State{state.base, store, {}, {}, {}};
    if (!store) return;
    const json list = json::parse(store->GetString(kAccountsKey, "[]"), nullptr, false);
    if (list.is_array())
        for (const json& entry : list)
            if (entry.is_object()) {
                Account account{TextField(entry, "id"), TextField(entry, "name"), TextField(entry, "secret")};
                if (!account.id.empty() && !account.secret.empty() && state.accounts.size() < kMaxAccounts)
                    state.accounts.push_back(std::move(account));
            }
    state.token = store->GetString(kTokenKey);
    state.user = store->GetString(kUserKey);
    // IsLoggedIn looks at the token alone, so half a saved pair has to be cleared to count as
    // logged out.
    if (state.token.empty() || state.user.empty()) state.token.clear(), state.user.clear();
}

std::vector<Account> KnownAccounts() { return Current().accounts; }

bool IsLoggedIn() { return !Current().token.empty(); }
const std::string& UserId() { return Current().user; }

void LogOut() {
    Current().token.clear();
    Current().user.clear();
    // Saves empty texts over the old pair, which UseStore reads as logged out; the known accounts
    // stay.
    SaveLogIn();
}

web::Request CreateAccount(std::string_view name) {
    return web::Post(Current().base + "/accounts", {{"name", std::string(name)}});
}

std::optional<Account> CompleteCreateAccount(const web::Reply& reply) {
    const auto body = JsonObject(reply.text());
    if (!body) return std::nullopt;
    Account account{TextField(*body, "id"), TextField(*body, "name"), TextField(*body, "secret")};
    if (account.id.empty() || account.secret.empty()) return std::nullopt;
    Remember(account);
    return account;
}

web::Request LogIn(const Account& account) {
    return web::Post(Current().base + "/login", {{"id", account.id}, {"secret", account.secret}});
}

bool CompleteLogIn(const Account& account, const web::Reply& reply) {
    const auto body = JsonObject(reply.text());
    const std::string token = body ? TextField(*body, "access_token") : std::string();
    const std::string user = body ? TextField(*body, "user_id") : std::string();
    // The reply must name the account that was asked for. On failure an earlier log-in stays as it
    // was.
    if (token.empty() || user != account.id) {
        log::Info("social: log-in failed ({})", reply.ok() ? "unreadable reply" : web::StatusName(reply.status));
        return false;
    }
    Current().token = token;
    Current().user = user;
    SaveLogIn();
    Remember(account);
    return true;
}

web::Request SetPicture(std::string png) { return web::Post(WithToken("/me/picture"), std::move(png), "image/png"); }

web::Request Graph(std::string_view path) { return web::Get(WithToken(path)); }

web::Request Graph(std::string_view path, const web::Form& form) { return web::Post(WithToken(path), form); }

std::optional<std::string_view> NoteReply(const web::Reply& reply) {
    if (reply.ok()) return reply.text();
    // Only a 401 ends the log-in; other failures keep the token. Once logged out, further 401
    // replies change nothing and log nothing.
    if (reply.status == web::Status::httpError && reply.httpCode == 401 && IsLoggedIn()) {
        log::Info("social: the access token was refused; logged out");
        LogOut();
    }
    return std::nullopt;
}

std::vector<Person> ReadPeople(std::string_view text) {
    std::vector<Person> people;
    const json parsed = json::parse(text, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("data") || !parsed["data"].is_array()) return people;
    for (const json& entry : parsed["data"])
        if (entry.is_object() && !TextField(entry, "id").empty())
            people.push_back({TextField(entry, "id"), TextField(entry, "name")});
    return people;
}

// Takes no token. Id "42" at 128 by 128 gives "/42/picture?g&width=128&height=128" after the base
// address, with "&type=" added only when `type` is not empty.
std::string PictureAddress(std::string_view id, int width, int height, std::string_view type) {
    std::string url = Current().base + "/" + std::string(id) + "/picture?g&width=" + std::to_string(width) +
                      "&height=" + std::to_string(height);
    if (!type.empty()) url += "&type=" + std::string(type);
    return url;
}

} // namespace engine::social
