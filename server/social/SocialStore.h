#pragma once
// The social server's data in one SQLite file: accounts, log-in tokens (their digests),
// friendships, one score and one picture per account, invitations and shares. One
// connection behind a lock: every request is a few indexed rows.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/common/SqliteConnection.h"

namespace social {

struct Person {
    std::int64_t id = 0;
    std::string name;
};

struct ScoreEntry {
    Person user;
    std::int64_t score = 0;
};

struct Invitation {
    std::int64_t id = 0;
    Person from;
    std::string message;
    std::string title;
};

struct Share {
    std::string link, name, description, picture;
};

// Every operation may throw store::Error.
class SocialStore {
public:
    explicit SocialStore(const std::string& path);

    std::int64_t CreateAccount(const std::string& name, const std::string& secretDigest, std::int64_t now);
    std::optional<std::string> SecretDigest(std::int64_t user);
    std::optional<std::string> Name(std::int64_t user);

    // Keeps the token's digest until `expires`; the account's expired tokens go.
    void AddToken(const std::string& digest, std::int64_t user, std::int64_t expires, std::int64_t now);
    // The account a token opens, while it has not expired.
    std::optional<std::int64_t> TokenUser(const std::string& digest, std::int64_t now);
    void DropToken(const std::string& digest);

    // `user` asks for `other` as a friend; two accounts that asked for each other are friends.
    void AddFriend(std::int64_t user, std::int64_t other);
    bool AreFriends(std::int64_t a, std::int64_t b);
    std::vector<Person> Friends(std::int64_t user);
    int FriendRequestsMade(std::int64_t user);

    void SetScore(std::int64_t user, std::int64_t score, std::int64_t now);
    std::optional<ScoreEntry> Score(std::int64_t user);
    // The scores of `user` and their friends, highest first (ties: the earlier post), at most `limit`.
    std::vector<ScoreEntry> FriendsScores(std::int64_t user, int limit);

    void SetPicture(std::int64_t user, const std::string& png);
    std::optional<std::string> Picture(std::int64_t user);

    // One invitation per recipient, all or none; returns the first invitation's id.
    std::int64_t AddInvitations(std::int64_t from, const std::vector<std::int64_t>& to, const std::string& message,
                                const std::string& title, std::int64_t now);
    std::vector<Invitation> Invitations(std::int64_t to);

    std::int64_t AddShare(std::int64_t user, const Share& share, std::int64_t now);

private:
    std::mutex mutex_;
    store::SqliteConnection db_;
};

} // namespace social
