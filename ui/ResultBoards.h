#pragma once
// The boards of the results page: friends, country, world and two-player races, one tab each.
// Every opening stores the player's row (the shared store exchange), then fetches the three
// score-service boards and builds their rows from the row template; a board keeps its earlier
// rows until a new fetch replaces them. A board without rows shows its loading panel, which
// says the service is offline when the store or the fetch failed to reach it.
//
// The friends tab drives the social-network controller: logged out it shows the log-in
// invitation (with the log-in bonus), which opens the log-in dialog; logged in it shows its
// loading panel while the controller reads the player's own score, posts the better one and
// reads the friends' scores, then builds the friends' rows (the player among them) in the
// order given, names up to the first space, pictures from the social server. A refused token
// logs the player out and the invitation shows again; a reply that never comes or cannot be
// read leaves the tab waiting.
//
// Sits on the page's "Boards", whose children by name are the tabs "TabFriend", "TabCountry",
// "TabWorld", "TabMultiplayer" (each with a "Caption") and the boards "BoardFriend",
// "BoardCountry", "BoardWorld", "BoardMultiplayer". Every board holds "List" (a scroll view
// whose "Content" holds the row template "Item": "Back", "Index", "Avatar", "Name", "Score")
// and "Loading" (a TextLoading label); the friends board also holds "Login" (its "Caption"
// and "Note").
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

    // Starts a new store exchange and, once it has succeeded, the three board fetches; starts
    // the friends board's exchange with the social network.
    void CallStart();
    void ChangeAllLanguage();
    void PostScoreWorld();
    // The friends board's steps, each checked again every second until its condition holds.
    void PostScoreFacebook();
    void GetScoreFacebook();
    void GetBoardScoreFacebook();
    void ButtonTopFacebookClick();
    void ButtonTopCountryClick();
    void ButtonTopWorldClick();
    void ButtonTopMultiplayerClick();
    // The friends tab's invitation: the log-in dialog.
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
    void ClearRows(Board& board);
    void ShowLoading(Board& board);
    void ShowTab(Tab tab);
    // The invitation when logged out; else the rows, or the loading panel while there are none.
    void ShowFriendsState();

    std::array<Board, tabCount> boards_;
    std::array<engine::GameObject*, tabCount> tabs_{};
    engine::GameObject* login_ = nullptr;
    online::StoreTicket store_;
};
