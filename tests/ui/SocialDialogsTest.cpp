// The social dialogs on the main page, against a scripted social server: share and invite
// ask for the log-in first, the share pays its hero once even when it fails, and the
// invitation goes to the friends left chosen.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/SlotHelpers.h"
#include "engine/social/Social.h"
#include "engine/web/WebBackend.h"
#include "engine/widgets/Selectables.h"
#include "tests/ui/PageMainGameFixture.h"

namespace {

using engine::web::Outgoing;
using engine::web::Reply;

// Runs the page against a scripted backend with one stored account, so no test here needs a
// network. The backend records what was sent, and the tests read requests back from it.
class SocialDialogsTest : public pagetest::PageTest {
protected:
    SocialDialogsTest() {
        store->SetString("SocialAccounts", R"([{"id": "7", "name": "Ann Lee", "secret": "s3cret"}])");
        engine::social::SetBaseAddress("http://social.test");
        // The first matching path decides the reply. The profile is matched as "/me?" with its
        // question mark, so it cannot catch the longer paths under /me.
        backend_ = &engine::web::UseScripted([](const Outgoing& out) -> std::optional<Reply> {
            const auto has = [&](std::string_view path) { return out.url.find(path) != std::string::npos; };
            if (has("/login")) return Reply::Ok(R"({"access_token": "token-1", "user_id": "7"})");
            if (has("/me/friends"))
                return Reply::Ok(R"({"data": [{"id": "8", "name": "Bob"}, {"id": "9", "name": "Cid"}, {"id": "10", "name": "Dee"}]})");
            if (has("/me/apprequests")) {
                // The body is a form, and the value of "to" runs from three characters past the
                // match to the next '&', or to the end if there is none. The field has to be
                // present, since its position is used unchecked.
                const std::size_t at = out.body.find("to=");
                const std::string to = out.body.substr(at + 3, out.body.find('&', at) - at - 3);
                std::string list = to;
                // Each pass turns one encoded comma into a plain one, so the search runs out and
                // the loop ends: "8%2C10" becomes "8,10".
                for (std::size_t comma; (comma = list.find("%2C")) != std::string::npos;) list.replace(comma, 3, ",");
                return Reply::Ok("{\"to\": \"" + list + "\"}");
            }
            if (has("/me/feed")) return Reply::Failure(engine::web::Status::httpError, "", 500); // cancelled
            if (has("/me?")) return Reply::Ok(R"({"first_name": "Ann"})");
            return Reply::Failure(engine::web::Status::failed);
        });
    }
    // The store and the backend are installed globally, so they are detached here. This body runs
    // before the base fixture is destroyed.
    ~SocialDialogsTest() override {
        engine::social::UseStore(nullptr);
        engine::web::UseBackend(nullptr);
    }
    static std::string RowName(engine::GameObject* dialog, const char* row) {
        return TextOf(Modules::GetChildGameObject(Modules::GetChildGameObject(dialog, row), "Name"));
    }
    // Gives the first request sent to a path, or null if there was none. The pointer leads into
    // the backend's own record.
    const Outgoing* SentTo(std::string_view path) const {
        for (const Outgoing& out : backend_->sent())
            if (out.url.find(path) != std::string::npos) return &out;
        return nullptr;
    }

    engine::web::ScriptedBackend* backend_ = nullptr;
};

TEST_F(SocialDialogsTest, ShareAsksForTheLogInFirstAndUnlocksItsHeroOnceEvenWhenItFails) {
    Open();
    // Taken before the log-in, so the 10000 coins it brings show up in the difference.
    const int coins = Modules::totalCoin;
    page->ButtonShareFacebook();
    RunFrames(30);
    ASSERT_TRUE(Shown(page->loginFBBox));
    EXPECT_FALSE(Shown(page->shareFBBox));
    EXPECT_EQ(RowName(page->loginFBBox, "Row0"), "Ann Lee");
    // One account is stored, so the second row must stay hidden.
    EXPECT_FALSE(Shown(Modules::GetChildGameObject(page->loginFBBox, "Row1")));

    // Choosing the account logs in and then goes on to the share that was asked for: the share
    // dialog opens without a second press of the button.
    slots::CallOn(page->loginFBBox, "ButtonAccount0");
    RunFrames(60);
    EXPECT_TRUE(engine::social::IsLoggedIn());
    EXPECT_EQ(Modules::totalCoin, coins + 10000);
    EXPECT_EQ(Modules::fbName, "Ann");
    EXPECT_FALSE(Shown(page->loginFBBox));
    ASSERT_TRUE(Shown(page->shareFBBox));
    EXPECT_EQ(SentTo("/login")->url.find("s3cret"), std::string::npos) << "the secret goes in the body only";

    // The script answers the feed request with a 500, so the hero checked next is unlocked by a
    // failed share.
    slots::CallOn(page->shareFBBox, "ButtonActionClick");
    RunFrames(60);
    // Counts entries instead of testing for one, so a hero added twice would show as 2.
    const auto heroes = [] { return std::count(Modules::listHeroUnlock.begin(), Modules::listHeroUnlock.end(), "002"); };
    EXPECT_EQ(heroes(), 1);
    EXPECT_NE(store->GetString("SaveHeroUnlock").find("002"), std::string::npos);
    // With the hero unlocked the button shares at once, without the dialog; nothing more is paid.
    page->ButtonShareFacebook();
    RunFrames(60);
    EXPECT_FALSE(Shown(page->shareFBBox));
    EXPECT_EQ(heroes(), 1);
    // One request came from the dialog and one from the direct share, which proves that the second
    // press did send something.
    EXPECT_EQ(std::count_if(backend_->sent().begin(), backend_->sent().end(),
                            [](const Outgoing& out) { return out.url.find("/me/feed") != std::string::npos; }),
              2);
}

TEST_F(SocialDialogsTest, TheInvitationGoesToTheFriendsLeftChosenAndPaysForThem) {
    Open();
    page->ButtonInviteFacebook();
    RunFrames(30);
    slots::CallOn(page->loginFBBox, "ButtonAccount0");
    RunFrames(60);
    ASSERT_TRUE(Shown(page->inviteFBBox));
    std::vector<std::string> rows;
    // Four rows are examined for three friends, so a fourth row left showing would make the list
    // too long.
    for (const char* row : {"Row0", "Row1", "Row2", "Row3"})
        if (Shown(Modules::GetChildGameObject(page->inviteFBBox, row)))
            rows.push_back(RowName(page->inviteFBBox, row));
    EXPECT_EQ(rows, (std::vector<std::string>{"Bob", "Cid", "Dee"}));

    // Row1 is Cid, id 9. Switching it off leaves 8 and 10, which the request carries as "8%2C10".
    Modules::GetChildGameObject(page->inviteFBBox, "Row1")->GetComponent<engine::Toggle>()->SetIsOn(false);
    // Read after the log-in, so its 10000 coins stay out of the difference and the 600 for two
    // friends stands alone.
    const int coins = Modules::totalCoin;
    slots::CallOn(page->inviteFBBox, "ButtonActionClick");
    RunFrames(60);
    ASSERT_NE(SentTo("/me/apprequests"), nullptr);
    EXPECT_NE(SentTo("/me/apprequests")->body.find("to=8%2C10"), std::string::npos);
    EXPECT_EQ(Modules::totalCoin, coins + 600);
    EXPECT_EQ(Modules::coinMaxInvite, 4400);
    EXPECT_FALSE(Shown(page->inviteFBBox));
}

} // namespace
