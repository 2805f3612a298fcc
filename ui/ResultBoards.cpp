#include "ui/ResultBoards.h"

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/ScreenHelpers.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/NamedMethods.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/widgets/Widgets.h"
#include "online/BoardRows.h"
#include "online/ScoreForms.h"
#include "ui/DialogBox.h"

namespace {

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
        if (!board.root) continue;
        const online::BoardList list = online::FindBoardList(board.root);
        board.content = list.content;
        board.item = list.item;
        board.itemTemplate = list.itemTemplate;
        board.loading = board.root->Find("Loading");
    }
    login_ = boards_[friends].root ? boards_[friends].root->Find("Login") : nullptr;
}

void ResultBoards::OnDisable() {
    CancelInvoke();
    for (Board& board : boards_) board.request.Cancel();
}

std::span<const engine::NamedMethod> ResultBoards::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&ResultBoards::PostScoreWorld>("PostScoreWorld"),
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
    if (login_) dialogs::SetCaption(dialogs::LabelOf(*login_, "Caption"), "topLoginFacebook", 'A');
    for (Board& board : boards_)
        if (board.loading && board.loading->activeSelf()) ShowLoading(board);
}

void ResultBoards::CallStart() {
    CancelInvoke();
    // A fetch of an earlier opening never lands on this one.
    StopAllRoutines();
    for (Board& board : boards_) {
        board.request.Cancel();
        board.offline = false;
        if (board.rows == 0) ShowLoading(board);
    }
    ChangeAllLanguage();
    ShowTab(shown);
    statusPost = false;
    store_ = online::PostPlayerRow();
    Invoke("PostScoreWorld", 0);
}

void ResultBoards::PostScoreWorld() {
    statusPost = store_.succeeded();
    if (!statusPost) {
        if (!store_.IsDone()) return Invoke("PostScoreWorld", 1.0f);
        // The service could not be reached: the boards without rows say so. The next
        // opening tries again.
        for (int i = country; i < tabCount; ++i) {
            boards_[i].offline = true;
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
    co_await engine::Await(board.request);
    const engine::web::Reply& reply = board.request.reply();
    board.offline = !reply.ok();
    const std::vector<online::BoardRow> rows = online::ParseBoard(reply.text());
    if (rows.empty()) {
        // No rows: an earlier list stays; without one the loading panel shows.
        if (board.rows == 0) ShowLoading(board);
        co_return;
    }
    BuildRows(board, rows);
}

void ResultBoards::BuildRows(Board& board, const std::vector<online::BoardRow>& rows) {
    if (!board.content || !board.item) return;
    online::BoardList list{board.content, board.item, board.itemTemplate};
    online::BuildBoardRows(scene(), list, rows);
    board.rows = list.rows;
    slots::SetShown(board.loading, false);
}

void ResultBoards::ShowLoading(Board& board) {
    if (!board.loading || &board == &boards_[friends]) return;
    board.loading->SetActive(true);
    auto* text = board.loading->GetComponent<TextLoading>();
    if (board.offline) {
        if (text) text->CancelInvoke();
        dialogs::SetCaption(dialogs::LabelOf(*board.root, "Loading"), "topOffline", 'B');
    } else if (text) {
        text->CallStart();
        text->UpdateText();
    }
}

void ResultBoards::ShowTab(Tab tab) {
    shown = tab;
    for (int i = 0; i < tabCount; ++i) {
        slots::SetShown(boards_[i].root, i == tab);
        if (tabs_[i])
            if (auto* image = tabs_[i]->GetComponent<engine::Image>())
                image->color = i == tab ? glm::vec4(1, 0.62f, 0.12f, 1) : glm::vec4(0.35f, 0.5f, 0.85f, 1);
    }
    slots::SetShown(login_, tab == friends);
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
    engine::services::Call("SocialNetwork", "FBlogin");
}

int ResultBoards::RowCount(Tab tab) const { return boards_[tab].rows; }
