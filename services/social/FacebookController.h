#pragma once
// The social-network controller: keeps the player's name and picture address from the
// social server, logs in (paying the log-in bonus once), reads the player's own score and
// posts the better of it and the local best, and reads the friends' scores for the friends
// board and the score targets. It publishes itself as the game state's facebookController.
//
// The exchange the results page and the score-target loader drive: PostScore(true) reads
// the own score, then posts (isPostDone); GetScores() then reads the friends' scores
// (isGetDone, scoresList).
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/social/Social.h"
#include "services/social/SocialRules.h"

class FacebookController : public engine::Component {
public:
    bool isPostDone = false;
    bool isGetDone = false;
    bool getEnemy = true;     // the next friends' scores also fill the score-target lists
    bool checkScore = true;   // the pending score read is the player's own
    int oldScore = 0;         // the player's score as last read from the social network
    bool postNewScore = true; // the local best is higher and is posted
    std::vector<social_rules::FriendScore> scoresList;
    // A log-in is under way (its reply has not come yet).
    bool loggingIn = false;
    // The player's friends, read by ReadFriends for the invitation dialog.
    std::vector<engine::social::Person> friendsList;
    bool friendsRead = false;
    // Coins paid by the last invitation (0: none, or nothing left to pay today).
    int lastInviteReward = -1;

    void Awake() override;
    void OnDestroy() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Logs in with a known account, or creates one named `name` first (and gives it its
    // picture); on success the bonus is paid once and the profile is read.
    void FBlogin(const engine::social::Account& account);
    void CreateAndLogIn(const std::string& name);
    void PostScore(bool check);
    void GetScores();
    // The two steps the results page and the score-target loader drive by checking again a
    // second later while one returns false: PostScore(true) once logged in; GetScores()
    // once the post is done (clearing isPostDone).
    bool PostScoreWhenLoggedIn();
    bool GetScoresWhenPosted();
    // Reads the name and sets the picture address when logged in.
    void DealWithFBMenus(bool loggedIn);
    void ReadFriends();
    // Invites the chosen friends (at most 100); the reply's "to" list pays RewardInviteFB.
    void SendAppRequest(const std::vector<std::string>& to, const std::string& message, const std::string& title);
    // Shares the game's link; the share reward follows whatever the share reports.
    void ClickShareFB();

private:
    engine::Routine LogInRoutine(engine::social::Account account);
    engine::Routine CreateRoutine(std::string name);
    engine::Routine ReadName();
    engine::Routine PostRoutine(std::string score);
    engine::Routine ScoresRoutine(bool ownScore);
    engine::Routine FriendsRoutine();
    engine::Routine InviteRoutine(engine::web::Form form);
    engine::Routine ShareRoutine(engine::web::Form form);
    void LoginReadCallback(bool loggedIn);
    void OnGetScore(std::string_view text, bool ownScore);
};

// The controller on the game state's facebookController, or nullptr when there is none.
FacebookController* TheFacebookController();

void RegisterSocialComponents();
