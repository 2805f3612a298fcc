#pragma once
// A real social-server on loopback for a test (its rate limits off), which the game's social
// client is pointed at, and accounts made straight on it: named, scored, befriended with the
// player, with a picture or without.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/social/Social.h"
#include "engine/store/KeyValueStore.h"
#include "server/common/FormCodec.h"
#include "server/social/SocialServerProcess.h"
#include "support/TempPath.h"

namespace testsupport {

class SocialServer {
public:
    explicit SocialServer(const std::string& name, std::vector<std::string> arguments = {}) : folder_(name) {
        std::vector<std::string> all{"--db", (folder_.path() / "social.db").string(), "--address-limit", "0",
                                     "--account-limit", "0", "--login-limit", "0", "--write-limit", "0"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        process_ = std::make_unique<social::SocialServerProcess>(all, (folder_.path() / "server.log").string());
        EXPECT_TRUE(process_->Running());
        engine::social::SetBaseAddress("http://127.0.0.1:" + std::to_string(process_->Port()));
    }

    struct Member {
        std::string id;
        httplib::Headers bearer;
    };
    // An account made and logged in on the server; its score posted when one is given.
    Member Join(const std::string& name, int score = -1) const {
        const auto created = nlohmann::json::parse(process_->Post("/accounts", form::Encode({{"name", name}})).body);
        Member member{created["id"], {}};
        const std::string token = nlohmann::json::parse(
            process_->Post("/login", form::Encode({{"id", member.id}, {"secret", created["secret"]}})).body)["access_token"];
        member.bearer = {{"Authorization", "Bearer " + token}};
        if (score >= 0) {
            EXPECT_EQ(process_->Post("/me/scores", "score=" + std::to_string(score), member.bearer).status, 200);
        }
        return member;
    }
    // The game's player, from the log-in it saved in `store`.
    static Member Player(const engine::KeyValueStore& store) {
        return {store.GetString("SocialUser"), {{"Authorization", "Bearer " + store.GetString("SocialToken")}}};
    }
    // Both ask, so the two are friends.
    void Befriend(const Member& one, const Member& other) const {
        EXPECT_EQ(process_->Post("/me/friends", form::Encode({{"id", other.id}}), one.bearer).status, 200);
        EXPECT_EQ(process_->Post("/me/friends", form::Encode({{"id", one.id}}), other.bearer).status, 200);
    }
    // Gives the account a picture (PNG bytes).
    void SetPicture(const Member& member, const std::string& png) const {
        httplib::Client client("127.0.0.1", process_->Port());
        const auto reply = client.Post("/me/picture", member.bearer, png, "image/png");
        EXPECT_TRUE(reply && reply->status == 200);
    }
    // The account's picture as the server keeps it; empty when it has none.
    std::string Picture(const std::string& id) const {
        const auto reply = process_->Get("/" + id + "/picture?g&width=128&height=128");
        return reply.status == 200 ? reply.body : std::string();
    }
    const social::SocialServerProcess& process() const { return *process_; }

private:
    TempFolder folder_;
    std::unique_ptr<social::SocialServerProcess> process_;
};

} // namespace testsupport
