/*
 * Runs the player's social account: log-in, scores, friends, invitations and shares, each as a
 * routine that sends a request, waits for the reply and stores the result in fields or in Modules.
 * A score exchange has several steps: PostScoreWhenLoggedIn reads the player's own score,
 * OnGetScore compares it and posts, and GetScoresWhenPosted, called again until it returns true,
 * starts the read of the friends' scores. The flags isPostDone and isGetDone mark how far the
 * exchange has come, and checkScore tells which of the two reads GetScores makes.
 */
#include "services/social/FacebookController.h"

#include <nlohmann/json.hpp>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/widgets/Pictures.h"
#include "services/social/AvatarPicture.h"

namespace {

constexpr int kPictureSide = 128;
constexpr std::size_t kMaxRecipients = 100;

// The three score-target lists take the friends' scores unless the country board feeds them.
bool FillsTargets(bool getEnemy, bool ownScore) { return getEnemy && Modules::countryEnemy != 1 && !ownScore; }

} // namespace

void FacebookController::Awake() {
    // The rest of the game reaches the controller through this pointer, by way of
    // TheFacebookController.
    Modules::facebookController = &gameObject();
    engine::social::UseStore(Modules::store);
    // A player who is already logged in gets id, picture address and name here without passing
    // LoginReadCallback, so this path does not call PayLogInBonus.
    DealWithFBMenus(engine::social::IsLoggedIn());
}

void FacebookController::OnDestroy() {
    // Cleared only while it still points here, so a controller that has since taken over stays
    // registered.
    if (Modules::facebookController == &gameObject()) Modules::facebookController = nullptr;
}

std::span<const engine::NamedMethod> FacebookController::NamedMethods() const { return {}; }

void FacebookController::FBlogin(const engine::social::Account& account) {
    if (loggingIn) return;
    // Set before the routine starts, so a second request is ignored while one runs. CreateAndLogIn
    // shares the flag.
    loggingIn = true;
    StartRoutine(LogInRoutine(account));
}

void FacebookController::CreateAndLogIn(const std::string& name) {
    if (loggingIn) return;
    loggingIn = true;
    StartRoutine(CreateRoutine(name));
}

// The name is taken by value because the routine outlives the call that started it; a reference
// could dangle after the first wait.
engine::Routine FacebookController::CreateRoutine(std::string name) {
    auto request = engine::social::CreateAccount(name);
    co_await engine::Await(request);
    const auto account = engine::social::CompleteCreateAccount(request.reply());
    if (!account) {
        engine::log::Info("social: account not created ({})", engine::web::StatusName(request.reply().status));
        // LogInRoutine, which otherwise clears the flag, is not reached on this path.
        loggingIn = false;
        co_return;
    }
    // Awaited directly rather than through FBlogin, which would return at once because loggingIn
    // is already set.
    co_await LogInRoutine(*account);
    // A new account gets its picture: the boards show it beside the player's name.
    if (!engine::social::IsLoggedIn()) co_return;
    // The account's id is the seed, so the picture can be drawn again identically.
    auto upload = engine::social::SetPicture(engine::EncodePng(social_rules::AvatarPicture(account->id)));
    co_await engine::Await(upload);
    engine::social::NoteReply(upload.reply());
    engine::log::Info("social: picture sent ({})", engine::web::StatusName(upload.reply().status));
}

engine::Routine FacebookController::LogInRoutine(engine::social::Account account) {
    auto request = engine::social::LogIn(account);
    co_await engine::Await(request);
    loggingIn = false;
    LoginReadCallback(engine::social::CompleteLogIn(account, request.reply()));
}

void FacebookController::LoginReadCallback(bool loggedIn) {
    if (loggedIn) {
        engine::log::Info("FB is logged in");
        social_rules::PayLogInBonus();
    } else {
        engine::log::Info("FB is not logged in");
    }
    DealWithFBMenus(loggedIn);
}

void FacebookController::DealWithFBMenus(bool loggedIn) {
    if (!loggedIn) return;
    Modules::fbID = engine::social::UserId();
    Modules::fbLinkAvatar = engine::social::PictureAddress(Modules::fbID, kPictureSide, kPictureSide);
    engine::log::Info("social: picture address {}", engine::web::LoggableAddress(Modules::fbLinkAvatar));
    StartRoutine(ReadName());
}

engine::Routine FacebookController::ReadName() {
    auto request = engine::social::Graph("/me?fields=first_name");
    co_await engine::Await(request);
    const auto text = engine::social::NoteReply(request.reply());
    if (!text) co_return; // the name stays as it was
    // With exceptions turned off, malformed text gives a discarded value, which fails the
    // is_object test and leaves the name unchanged.
    const auto reply = nlohmann::json::parse(*text, nullptr, false);
    if (reply.is_object() && reply.contains("first_name") && reply["first_name"].is_string() &&
        !reply["first_name"].get<std::string>().empty())
        Modules::fbName = reply["first_name"].get<std::string>();
}

// With true it only starts the read of the player's own score; OnGetScore then calls it again with
// false to send. That second call also leaves checkScore false, so the next GetScores reads the
// friends' board.
void FacebookController::PostScore(bool check) {
    checkScore = check;
    if (check) return GetScores();
    StartRoutine(PostRoutine(social_rules::ScoreToPost(oldScore, postNewScore)));
}

engine::Routine FacebookController::PostRoutine(std::string score) {
    auto request = engine::social::Graph("/me/scores", {{"score", score}});
    co_await engine::Await(request);
    engine::social::NoteReply(request.reply());
    engine::log::Info("Post score {}", engine::web::StatusName(request.reply().status));
    // Set whatever the reply was, so a failed post does not keep the friends' scores from being
    // read.
    isPostDone = true;
}

bool FacebookController::PostScoreWhenLoggedIn() {
    if (!engine::social::IsLoggedIn()) return false;
    PostScore(true);
    return true;
}

bool FacebookController::GetScoresWhenPosted() {
    if (!isPostDone) return false;
    GetScores();
    // The flag is used up here, so each finished post leads to one read. A result of true means
    // the post was seen, not that scores have arrived.
    isPostDone = false;
    return true;
}

void FacebookController::GetScores() {
    if (!engine::social::IsLoggedIn()) return;
    // The flag is passed by value, so a later change of checkScore cannot alter how this reply is
    // read.
    StartRoutine(ScoresRoutine(checkScore));
}

engine::Routine FacebookController::ScoresRoutine(bool ownScore) {
    auto request = ownScore ? engine::social::Graph("/" + engine::social::UserId() + "/scores")
                            : engine::social::Graph("/app/scores?fields=score,user.limit(30)");
    co_await engine::Await(request);
    // A failed read leaves the exchange waiting, as a board that never arrives does.
    if (const auto text = engine::social::NoteReply(request.reply())) OnGetScore(*text, ownScore);
}

void FacebookController::OnGetScore(std::string_view text, bool ownScore) {
    // Worked out once, before getEnemy is cleared at the end.
    const bool fillTargets = FillsTargets(getEnemy, ownScore);
    if (fillTargets) {
        // The three lists are parallel, with one friend at the same index in each, so they are
        // cleared and filled together.
        Modules::fbNameEnemy.clear();
        Modules::fbHighScore.clear();
        Modules::fbAvatarEnemy.clear();
    }
    scoresList = social_rules::DeserializeScores(text);
    for (social_rules::FriendScore& entry : scoresList) {
        entry.name = social_rules::FirstWord(entry.name);
        const int score = Modules::IntParseFast(entry.score);
        // An equal score still counts as a target: with a total of 500, friends at 500 and 900 are
        // kept and one at 450 is not.
        if (fillTargets && static_cast<float>(score) >= Modules::totalScore) {
            Modules::fbNameEnemy.push_back(entry.name);
            Modules::fbHighScore.push_back(static_cast<float>(score));
            Modules::fbAvatarEnemy.push_back(engine::social::PictureAddress(entry.id, kPictureSide, kPictureSide));
        }
        if (ownScore) oldScore = score;
    }
    if (ownScore) {
        // Only a strictly higher total is new: 500 against an old 400 is, 400 against 400 is not.
        // PostScore runs in both cases, so isPostDone gets set and the exchange goes on.
        postNewScore = static_cast<float>(oldScore) < Modules::totalScore;
        PostScore(false);
    } else {
        isGetDone = true;
        // Later reads leave the target lists alone until getEnemy is set again.
        getEnemy = false;
    }
}

void FacebookController::ReadFriends() {
    // Stays false when logged out or when the read fails; friendsList then still holds the people
    // from the last good read.
    friendsRead = false;
    if (engine::social::IsLoggedIn()) StartRoutine(FriendsRoutine());
}

engine::Routine FacebookController::FriendsRoutine() {
    auto request = engine::social::Graph("/me/friends");
    co_await engine::Await(request);
    if (const auto text = engine::social::NoteReply(request.reply())) {
        friendsList = engine::social::ReadPeople(*text);
        friendsRead = true;
    }
}

void FacebookController::SendAppRequest(const std::vector<std::string>& to, const std::string& message,
                                        const std::string& title) {
    std::string list;
    // Builds "a,b,c" with no leading comma. Of 150 recipients only the first 100 are sent.
    for (std::size_t i = 0; i < to.size() && i < kMaxRecipients; ++i) list += (i ? "," : "") + to[i];
    // Marks the reward as not yet known until InviteRoutine stores the result.
    lastInviteReward = -1;
    StartRoutine(InviteRoutine({{"message", message}, {"title", title}, {"to", list}, {"data", ""}}));
}

engine::Routine FacebookController::InviteRoutine(engine::web::Form form) {
    auto request = engine::social::Graph("/me/apprequests", form);
    co_await engine::Await(request);
    // A refused or failed request reads as one without recipients: no reward.
    lastInviteReward = social_rules::RewardInviteFB(engine::social::NoteReply(request.reply()).value_or(""));
}

void FacebookController::ClickShareFB() {
    // The cast drops the decimals, so 1234.0 appears as "1234" and not "1234.000000"; the spaces
    // keep the number apart from the texts around it.
    const std::string text = languages::TextAround(
        "menuInforStart", " " + std::to_string(static_cast<long long>(Modules::totalScore)) + " ", "menuInforEnd");
    const std::string description = languages::LocalText("menuInforDetail") + ". " + text;
    StartRoutine(ShareRoutine({{"link", Modules::linkChange + Modules::linkStoreGame},
                               {"name", languages::AllLanguages().gameName},
                               {"description", description},
                               {"picture", Modules::linkIconGame}}));
}

engine::Routine FacebookController::ShareRoutine(engine::web::Form form) {
    auto request = engine::social::Graph("/me/feed", form);
    co_await engine::Await(request);
    engine::social::NoteReply(request.reply());
    social_rules::RewardShareFB(); // the report's content is not examined
}

// Null before a controller has woken, after it is destroyed, or when the object lacks the
// component.
FacebookController* TheFacebookController() {
    engine::GameObject* object = Modules::facebookController;
    return object ? object->GetComponent<FacebookController>() : nullptr;
}

void RegisterSocialComponents() {
    engine::ComponentRegistry::Global().Register<FacebookController>("FacebookController");
}
