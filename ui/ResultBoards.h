#pragma once
// The boards of the results page: friends, country, world and two-player races, one tab each.
// Every opening stores the player's row (the shared store exchange), then fetches the three
// score-service boards and builds their rows from the row template; a board keeps its earlier
// rows until a new fetch replaces them. A board without rows shows its loading panel, which
// says the service is offline when the store or the fetch failed to reach it. The friends tab
// shows the log-in invitation until the social network is part of the game.
//
// Sits on the page's "Boards", whose children by name are the tabs "TabFriend", "TabCountry",
// "TabWorld", "TabMultiplayer" (each with a "Caption") and the boards "BoardFriend",
// "BoardCountry", "BoardWorld", "BoardMultiplayer". A score board holds "List" (a scroll view
// whose "Content" holds the row template "Item": "Back", "Index", "Avatar", "Name", "Score")
// and "Loading" (a TextLoading label); the friends board holds "Login" (its "Caption").
#include <array>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/web/Web.h"
#include "online/ScoreExchanges.h"

namespace engine {
class ObjectTemplate;
}

class ResultBoards : public engine::Component {
public:
    enum Tab { friends, country, world, multiplayer, tabCount };

    bool statusPost = false;
    Tab shown = country;

    void Awake() override;
    void OnDisable() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Starts a new store exchange and, once it has succeeded, the three board fetches.
    void CallStart();
    void ChangeAllLanguage();
    void PostScoreWorld();
    void ButtonTopFacebookClick();
    void ButtonTopCountryClick();
    void ButtonTopWorldClick();
    void ButtonTopMultiplayerClick();
    // The friends tab's invitation: the social network's log-in.
    void ButtonLoginFacebook();

    // Rows built on a board (the template's own row counts when it shows a player).
    int RowCount(Tab tab) const;

private:
    struct Board {
        engine::GameObject* root = nullptr;
        engine::GameObject* content = nullptr;
        engine::GameObject* item = nullptr;  // the row template's instance
        const engine::ObjectTemplate* itemTemplate = nullptr;
        engine::GameObject* loading = nullptr;
        engine::web::Request request;
        int rows = 0;
        bool offline = false;
    };
    engine::Routine GetBoard(Tab tab, online::Board which);
    void BuildRows(Board& board, const std::vector<online::BoardRow>& rows);
    void ShowLoading(Board& board);
    void ShowTab(Tab tab);

    std::array<Board, tabCount> boards_;
    std::array<engine::GameObject*, tabCount> tabs_{};
    engine::GameObject* login_ = nullptr;
    online::StoreTicket store_;
};
