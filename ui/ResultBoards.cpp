/*
 * Runs four boards from one array of Board records. CallStart resets them, starts the store
 * exchange and arms timers by method name. PostScoreWorld waits on store_, then starts a GetBoard
 * routine for each service board, while the three Facebook steps move the friends' exchange along
 * through flags on the controller. Both paths end in BuildRows, which fills a board and hides its
 * loading panel. A board's row count decides whether that panel is due, and its offline flag
 * decides what it says. Awake has to find the children before CallStart runs.
 */
#include "ui/ResultBoards.h"

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/ScreenHelpers.h"
#include "core/SlotHelpers.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/NamedMethods.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/social/Social.h"
#include "engine/widgets/Widgets.h"
#include "online/BoardRows.h"
#include "online/ScoreForms.h"
#include "online/WebPicture.h"
#include "services/social/FacebookController.h"
#include "ui/DialogBox.h"
#include "ui/SocialDialogs.h"

namespace {

// These three tables are indexed by the Tab values, so their order must follow the enum: index 0
// is friends, 3 is multiplayer.
constexpr std::array<std::string_view, ResultBoards::tabCount> kTabNames = {"TabFriend", "TabCountry", "TabWorld",
                                                                            "TabMultiplayer"};
constexpr std::array<std::string_view, ResultBoards::tabCount> kBoardNames = {"BoardFriend", "BoardCountry",
                                                                              "BoardWorld", "BoardMultiplayer"};
constexpr std::array<std::string_view, ResultBoards::tabCount> kTabKeys = {"topTopFriend", "topTopCountry",
                                                                           "topTopWorld", "topTopMultiplayer"};
} // namespace

void ResultBoards::Awake() {
    for (int i = 0; i < tabCount; ++i) {
        tabs_[i] = gameObject().Find(kTabNames[i]);
        Board& board = boards_[i];
        board.root = gameObject().Find(kBoardNames[i]);
        // A missing board keeps its null pointers and zero rows; ShowLoading and BuildRows return
        // early on them.
        if (!board.root) continue;
        const online::BoardList list = online::FindBoardList(board.root);
        board.content = list.content;
        board.item = list.item;
        board.itemTemplate = list.itemTemplate;
        board.loading = board.root->Find("Loading");
    }
    login_ = boards_[friends].root ? boards_[friends].root->Find("Login") : nullptr;
}

// Stops the polling and the requests under way when the page goes away; CallStart arms them all
// again at the next opening.
void ResultBoards::OnDisable() {
    CancelInvoke();
    for (Board& board : boards_) board.request.Cancel();
}

std::span<const engine::NamedMethod> ResultBoards::NamedMethods() const {
    // Invoke, InvokeRepeating and IsInvoking below find methods by these strings, so a renamed
    // method needs its entry and its callers changed together.
    static const engine::NamedMethod methods[] = {
        engine::Named<&ResultBoards::PostScoreWorld>("PostScoreWorld"),
        engine::Named<&ResultBoards::PostScoreFacebook>("PostScoreFacebook"),
        engine::Named<&ResultBoards::GetScoreFacebook>("GetScoreFacebook"),
        engine::Named<&ResultBoards::GetBoardScoreFacebook>("GetBoardScoreFacebook"),
        engine::Named<&ResultBoards::ButtonTopFacebookClick>("ButtonTopFacebookClick"),
        engine::Named<&ResultBoards::ButtonTopCountryClick>("ButtonTopCountryClick"),
        engine::Named<&ResultBoards::ButtonTopWorldClick>("ButtonTopWorldClick"),
        engine::Named<&ResultBoards::ButtonTopMultiplayerClick>("ButtonTopMultiplayerClick"),
        engine::Named<&ResultBoards::ButtonLoginFacebook>("ButtonLoginFacebook"),
    };
    return methods;
}

void ResultBoards::ChangeAllLanguage() {
    for (int i = 0; i < tabCount; ++i)
        if (tabs_[i]) dialogs::SetCaption(dialogs::LabelOf(*tabs_[i], "Caption"), kTabKeys[i], 'A');
    if (login_) {
        dialogs::SetCaption(dialogs::LabelOf(*login_, "Caption"), "topLoginFacebook", 'A');
        if (engine::Label* note = dialogs::LabelOf(*login_, "Note")) {
            note->text = languages::TextAround("topNoteGetStart", " " + std::to_string(social_rules::kLogInBonus) + " ",
                                               "topNoteGetEnd");
            note->font = languages::LocalFont('B');
        }
    }
    // Panels already on screen are shown again to rewrite their text in the new language. Hidden
    // ones are left alone, or a board with rows would get a loading panel over them.
    for (Board& board : boards_)
        if (board.loading && board.loading->activeSelf()) ShowLoading(board);
}

// Safe order matters here: old timers and routines go first, so a reopened page does not poll
// twice, and the flags are reset before the steps that read them are armed.
void ResultBoards::CallStart() {
    CancelInvoke();
    // A fetch of an earlier opening never lands on this one.
    StopAllRoutines();
    for (int i = country; i < tabCount; ++i) {
        Board& board = boards_[i];
        board.request.Cancel();
        // Cleared before ShowLoading, which would otherwise still announce the last opening's
        // failure.
        board.offline = false;
        if (board.rows == 0) ShowLoading(board);
    }
    // The friends' rows are built anew at every opening.
    ClearRows(boards_[friends]);
    // Hidden first so that ShowFriendsState below finds zero rows and no panel, and starts the
    // loading text afresh when the player is logged in.
    slots::SetShown(boards_[friends].loading, false);
    if (FacebookController* controller = TheFacebookController())
        controller->isPostDone = controller->isGetDone = controller->getEnemy = false;
    ChangeAllLanguage();
    ShowTab(shown);
    ShowFriendsState();
    statusPost = false;
    // Has to come before PostScoreWorld is armed, since that method only looks at this ticket.
    store_ = online::PostPlayerRow();
    Invoke("PostScoreWorld", 0);
    Invoke("PostScoreFacebook", 0);
    Invoke("GetScoreFacebook", 0);
    InvokeRepeating("GetBoardScoreFacebook", 0, 1.0f);
}

// Called every second by GetBoardScoreFacebook, so it must be cheap to repeat: the check that the
// panel is not shown yet keeps the loading text from restarting on each call.
void ResultBoards::ShowFriendsState() {
    const bool loggedIn = engine::social::IsLoggedIn();
    slots::SetShown(login_, !loggedIn);
    Board& board = boards_[friends];
    if (!loggedIn) {
        ClearRows(board);
        slots::SetShown(board.loading, false);
    } else if (board.rows == 0 && !slots::Shown(board.loading)) {
        ShowLoading(board);
    }
}

void ResultBoards::PostScoreFacebook() {
    FacebookController* controller = TheFacebookController();
    // Calls itself again in a second until the controller reports success, then stops; the coins
    // label is refreshed once, after that.
    if (!controller || !controller->PostScoreWhenLoggedIn()) return Invoke("PostScoreFacebook", 1.0f);
    ShowFriendsState();
    // A log-in from the invitation has just paid its bonus.
    dialogs::SetNumber(slots::ChildLabel(Modules::containAchievement, "Coins"), Modules::totalCoin);
}

void ResultBoards::GetScoreFacebook() {
    FacebookController* controller = TheFacebookController();
    if (!controller || !controller->GetScoresWhenPosted()) Invoke("GetScoreFacebook", 1.0f);
}

// Repeats for as long as the page is open, unlike the other two steps, because it also notices
// log-ins and log-outs.
void ResultBoards::GetBoardScoreFacebook() {
    ShowFriendsState();
    if (!engine::social::IsLoggedIn()) {
        // Logged out on the way (a refused token): the exchange starts again after a new log-in.
        if (!IsInvoking("PostScoreFacebook")) Invoke("PostScoreFacebook", 1.0f);
        if (!IsInvoking("GetScoreFacebook")) Invoke("GetScoreFacebook", 1.0f);
        return;
    }
    FacebookController* controller = TheFacebookController();
    if (!controller || !controller->isGetDone) return;
    // Takes the result by clearing the flag, so the next polls do not build the same rows again.
    controller->isGetDone = false;
    std::vector<online::BoardRow> rows;
    for (const social_rules::FriendScore& entry : controller->scoresList)
        rows.push_back({entry.name, engine::social::PictureAddress(entry.id, WebPicture::kSide, WebPicture::kSide),
                        Modules::IntParseFast(entry.score), static_cast<int>(rows.size()) + 1});
    if (!rows.empty()) BuildRows(boards_[friends], rows);
}

// Has three outcomes: a finished success starts the fetches, an unfinished exchange is looked at
// again in a second, and a finished failure marks the three service boards offline.
void ResultBoards::PostScoreWorld() {
    statusPost = store_.succeeded();
    if (!statusPost) {
        if (!store_.IsDone()) return Invoke("PostScoreWorld", 1.0f);
        // The service could not be reached: the boards without rows say so. The next
        // opening tries again.
        for (int i = country; i < tabCount; ++i) {
            boards_[i].offline = true;
            // A board that has rows from an earlier fetch keeps showing them, although its offline
            // flag is set.
            if (boards_[i].rows == 0) ShowLoading(boards_[i]);
        }
        return;
    }
    StartRoutine(GetBoard(country, online::Board::country));
    StartRoutine(GetBoard(world, online::Board::world));
    StartRoutine(GetBoard(multiplayer, online::Board::multiplayer));
}

engine::Routine ResultBoards::GetBoard(Tab tab, online::Board which) {
    Board& board = boards_[tab];
    board.request = online::FetchBoard(which);
    // The routine resumes here once the request is done. The reference stays valid meanwhile
    // because boards_ is a member array that never moves its elements.
    co_await engine::Await(board.request);
    const engine::web::Reply& reply = board.request.reply();
    // Set before ShowLoading can run, so a failed fetch gives the offline text, while a good reply
    // without rows gives the ordinary loading text.
    board.offline = !reply.ok();
    const std::vector<online::BoardRow> rows = online::ParseBoard(reply.text());
    if (rows.empty()) {
        // No rows: an earlier list stays; without one the loading panel shows.
        if (board.rows == 0) ShowLoading(board);
        co_return;
    }
    BuildRows(board, rows);
}

void ResultBoards::ClearRows(Board& board) {
    online::BoardList list{board.content, board.item, board.itemTemplate};
    online::BuildBoardRows(scene(), list, {});
    // The template's own instance can serve as a row, so it is hidden separately; otherwise it
    // would stay visible on an emptied board.
    if (board.item) board.item->SetActive(false);
    board.rows = 0;
}

void ResultBoards::BuildRows(Board& board, const std::vector<online::BoardRow>& rows) {
    if (!board.content || !board.item) return;
    online::BoardList list{board.content, board.item, board.itemTemplate};
    online::BuildBoardRows(scene(), list, rows);
    // The count is read back from the list that the builder filled, not taken from rows.size().
    board.rows = list.rows;
    slots::SetShown(board.loading, false);
}

void ResultBoards::ShowLoading(Board& board) {
    if (!board.loading) return;
    board.loading->SetActive(true);
    auto* text = board.loading->GetComponent<TextLoading>();
    if (board.offline) {
        // Stops the loading text's timers first, so that a pending update does not write over the
        // offline caption. board.root is not null here, since loading was found through it.
        if (text) text->CancelInvoke();
        dialogs::SetCaption(dialogs::LabelOf(*board.root, "Loading"), "topOffline", 'B');
    } else if (text) {
        text->CallStart();
        text->UpdateText();
    }
}

void ResultBoards::ShowTab(Tab tab) {
    // Remembered in shown, which CallStart passes back in, so a reopened page returns to the last
    // tab used.
    shown = tab;
    for (int i = 0; i < tabCount; ++i) {
        slots::SetShown(boards_[i].root, i == tab);
        if (tabs_[i])
            if (auto* image = tabs_[i]->GetComponent<engine::Image>())
                image->color = i == tab ? glm::vec4(1, 0.62f, 0.12f, 1) : glm::vec4(0.35f, 0.5f, 0.85f, 1);
    }
}

void ResultBoards::ButtonTopFacebookClick() {
    dialogs::PlayButtonSound();
    ShowTab(friends);
}
void ResultBoards::ButtonTopCountryClick() {
    dialogs::PlayButtonSound();
    ShowTab(country);
}
void ResultBoards::ButtonTopWorldClick() {
    dialogs::PlayButtonSound();
    ShowTab(world);
}
void ResultBoards::ButtonTopMultiplayerClick() {
    dialogs::PlayButtonSound();
    ShowTab(multiplayer);
}

void ResultBoards::ButtonLoginFacebook() {
    dialogs::PlayButtonSound();
    if (!OpenLogInDialog()) engine::log::Warn("results page: no log-in dialog to open");
}

int ResultBoards::RowCount(Tab tab) const { return boards_[tab].rows; }
