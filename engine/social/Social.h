#pragma once
// The social network as the game sees it: accounts known on this installation, the log-in
// state (an access token kept in the key-value store, so that it survives restarts) and
// graph-style requests to the social server, whose base address is a setting. Requests go
// through engine/web; their replies are values read by the caller (engine/web's Request).
//
// A reply that says the token is unknown or expired logs the player out at once
// (NoteReply): the game then shows its log-in invitation again.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/Web.h"

namespace engine {
class KeyValueStore;
}

namespace engine::social {

#ifndef SKYLINE_SOCIAL_SERVICE
#define SKYLINE_SOCIAL_SERVICE "http://127.0.0.1:8090"
#endif

// The social server's base address ("http://host:port", no trailing slash).
void SetBaseAddress(std::string base);
const std::string& BaseAddress();

struct Account {
    std::string id;
    std::string name;
    std::string secret; // never logged, never shown
};

struct Person {
    std::string id;
    std::string name;
};
// The "data" list of a friends reply ({"data": [{"id", "name"}, ...]}); empty when unreadable.
std::vector<Person> ReadPeople(std::string_view text);

// Where the accounts and the log-in state are kept; nullptr forgets them (memory only).
// Reads the saved log-in state.
void UseStore(KeyValueStore* store);

// The accounts created or used on this installation, most recent first.
std::vector<Account> KnownAccounts();

bool IsLoggedIn();
// The logged-in account's id, or "" when logged out.
const std::string& UserId();
void LogOut();

// POST /accounts; CompleteCreateAccount reads the reply, remembers the account and returns it.
web::Request CreateAccount(std::string_view name);
std::optional<Account> CompleteCreateAccount(const web::Reply& reply);
// POST /login; CompleteLogIn keeps the token of a successful reply and says whether it was one.
web::Request LogIn(const Account& account);
bool CompleteLogIn(const Account& account, const web::Reply& reply);

// A graph request with the access token: GET `path` ("/me?fields=first_name"), or a POST
// of `form` when one is given.
web::Request Graph(std::string_view path);
web::Request Graph(std::string_view path, const web::Form& form);

// POST /me/picture: the account's picture, PNG bytes of 128 x 128 pixels.
web::Request SetPicture(std::string png);

// Logs the player out when `reply` refuses the token. Returns the reply's JSON text when
// it is a success, nothing otherwise.
std::optional<std::string_view> NoteReply(const web::Reply& reply);

// The public address of an account's picture: "/{id}/picture?g&width=W&height=H[&type=T]".
std::string PictureAddress(std::string_view id, int width, int height, std::string_view type = {});

} // namespace engine::social
