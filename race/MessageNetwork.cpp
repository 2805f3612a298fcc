/*
 * Drives the named-room lobby, its ranking view and the dialog of a joined room. MessageNetwork
 * polls the room manager for the list and shows refusals as a short message, a ButtonRoom passes
 * its room's name up to the lobby, and MessageRoom redraws itself from the manager on every
 * update. The ranking view stores the player's row first, then fetches and builds the board. The
 * manager and the names kept in Modules are the state they share. CallStart must run before the
 * room buttons can work, as it sets manager_.
 */
#include "race/MessageNetwork.h"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "core/ScreenHelpers.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Selectables.h"
#include "engine/widgets/Widgets.h"
#include "race/LobbyLabels.h"
#include "race/NetworkMagnager.h"

namespace {

// A field's placeholder takes this colour for a second when its name turns out empty.
constexpr glm::vec4 kFlashColour{1, 0, 0, 1};
// The placeholders' colour between flashes.
constexpr glm::vec4 kPlaceholderColour{0.55f, 0.6f, 0.7f, 1};
// The caption of a room button that cannot be pressed yet.
constexpr glm::vec4 kMutedCaption{0.32f, 0.36f, 0.45f, 1};

// Null when either the object or its InputField is missing; callers test for it before use.
engine::InputField* Field(engine::GameObject& root, std::string_view name) {
    engine::GameObject* object = root.FindDescendant(name);
    return object ? object->GetComponent<engine::InputField>() : nullptr;
}

void PaintPlaceholder(engine::GameObject& root, std::string_view field, const glm::vec4& colour) {
    engine::GameObject* object = root.FindDescendant(field);
    if (engine::Label* hint = slots::ChildLabel(object, "Placeholder")) hint->color = colour;
}

} // namespace

// ---- the lobby ----

void MessageNetwork::CallStart() {
    // Stops the timed calls of an earlier opening, among them the repeating room refresh that is
    // started again at the end.
    CancelInvoke();
    manager_ = RoomManager();
    if (manager_) {
        manager_->Connect();
        manager_->showQuickMessage = [this](const std::string& text) { ShowQuickMessage(text); };
        // The quick match dialog installs a handler here that answers a refused random join by
        // creating a room. In the lobby the player makes that choice, so the handler is removed.
        manager_->refused = nullptr;
        // Leaving a room returns to the list; only the race's start closes the dialogs.
        engine::GameObject* dialogs = gameObject().parent() ? gameObject().parent() : &gameObject();
        manager_->closeFindBox = [this, dialogs] {
            if (manager_->raceStarted()) dialogs->SetActive(false);
        };
    }
    if (engine::InputField* play = Field(gameObject(), "inputNamePlay")) play->text = Modules::namePlayOnline;
    if (engine::InputField* room = Field(gameObject(), "inputNameRoom")) room->text = Modules::nameRoomOnline;
    ReturnColorPlay();
    ReturnColorRoom();
    // Taken before ShowView, which uses it to decide whether the header's buttons are shown.
    roomShown_ = manager_ && manager_->room().inRoom();
    ShowView(false);
    // The list stays hidden behind the loading caption until UpdateRooms finds the manager
    // connected.
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "contentFullA"), false);
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "loadingTextA"), true);
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "quickMessageBox"), false);
    gameObject().SetActive(true);
    // The first delay of 0 fills the list without waiting a whole refresh interval.
    InvokeRepeating("UpdateRooms", 0, kRefreshSeconds);
}

void MessageNetwork::ShowTexts() {
    SetLabel(gameObject(), "TextTitle", languages::LocalText(rankingShown_ ? "topTopMultiplayer" : "raceRooms"));
    SetLabel(gameObject(), "loadingTextA", languages::LocalText("raceLoadingRooms"), 'B');
    SetLabel(gameObject(), "textCreate", languages::LocalText("raceCreateRoom"));
    SetLabel(gameObject(), "textRandom", languages::LocalText("raceJoinRandom"));
    // Both fields have a child called "Placeholder", so the search starts at the field and not at
    // the dialog.
    for (const char* field : {"inputNamePlay", "inputNameRoom"}) {
        engine::GameObject* object = gameObject().FindDescendant(field);
        if (engine::Label* hint = slots::ChildLabel(object, "Placeholder")) {
            hint->text = languages::LocalText(std::string_view(field) == "inputNamePlay" ? "raceNameHint" : "raceRoomHint");
            hint->font = languages::LocalFont('B');
        }
    }
}

void MessageNetwork::ShowView(bool ranking) {
    // Stored first, because ShowTexts at the end chooses the title by it.
    rankingShown_ = ranking;
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "panelRooms"), !ranking);
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "panelRanking"), ranking);
    // The room dialog stands over the lobby: the header's buttons, which would switch views
    // or close the lobby under it, go while it is open (it has its own close button).
    slots::SetShown(gameObject().Find("Box/ButtonRanking"), !ranking && !roomShown_);
    // Each of the two view buttons leads to the other view, so the one on show is the one for the
    // view that is hidden.
    slots::SetShown(gameObject().Find("Box/ButtonNetwork"), ranking && !roomShown_);
    slots::SetShown(gameObject().Find("Box/ButtonClose"), !roomShown_);
    ShowTexts();
}

void MessageNetwork::Update() {
    const bool inRoom = manager_ && manager_->room().inRoom();
    // Views and texts are redone only when a room has been entered or left, not on every update.
    if (inRoom == roomShown_) return;
    roomShown_ = inRoom;
    ShowView(rankingShown_);
}

void MessageNetwork::ButtonNetwork() {
    ShowView(false);
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageNetwork::ButtonRanking() {
    ShowView(true);
    engine::GameObject* board = Modules::GetChildGameObject(&gameObject(), "contentFullB");
    // The board's list is looked up on the first press and kept for later ones.
    if (!ranking_.content) ranking_ = online::FindBoardList(board);
    slots::SetShown(board, false);
    engine::GameObject* loading = Modules::GetChildGameObject(&gameObject(), "loadingTextB");
    slots::SetShown(loading, true);
    if (auto* text = loading ? loading->GetComponent<TextLoading>() : nullptr) {
        text->CallStart();
        text->UpdateText();
    }
    // An earlier press may still be at work. Its timer, its routine and its fetch are dropped
    // before a new store begins, so two loads cannot fill the same board.
    CancelInvoke("PostDataMultiplayer");
    StopAllRoutines();
    request_.Cancel();
    statusPost = false;
    store_ = online::PostPlayerRow();
    Invoke("PostDataMultiplayer", 0);
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

// Polls the store request begun by ButtonRanking. The board is fetched only after the player's own
// row has been stored, so that the ranking can include it; while the store is still running, the
// method calls itself again a second later.
void MessageNetwork::PostDataMultiplayer() {
    statusPost = store_.succeeded();
    if (statusPost) {
        StartRoutine(GetRanking());
        return;
    }
    // A store that failed leaves the loading caption; the next press tries again.
    if (!store_.IsDone()) Invoke("PostDataMultiplayer", 1.0f);
}

engine::Routine MessageNetwork::GetRanking() {
    request_ = online::FetchBoard(online::Board::multiplayer);
    // The routine is suspended here until the fetch has ended. ButtonRanking and ButtonCloseBox
    // can stop it at this point with StopAllRoutines.
    co_await engine::Await(request_);
    const std::vector<online::BoardRow> rows = online::ParseBoard(request_.reply().text());
    // No rows: the loading caption stays.
    if (rows.empty()) co_return;
    // The rows are built while the board is still hidden; the caption then gives way to the
    // finished list.
    online::BuildBoardRows(scene(), ranking_, rows);
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "loadingTextB"), false);
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "contentFullB"), true);
}

void MessageNetwork::UpdateRooms() {
    // Without a connection nothing is touched: the loading caption stays, and the repeating call
    // tries again at the next interval.
    if (!manager_ || !manager_->room().connected()) return;
    engine::GameObject* full = Modules::GetChildGameObject(&gameObject(), "contentFullA");
    engine::GameObject* loading = Modules::GetChildGameObject(&gameObject(), "loadingTextA");
    // Only the first pass after connecting finds the caption active and swaps it for the list;
    // later passes skip this.
    if (loading && loading->activeSelf()) {
        slots::SetShown(full, true);
        loading->SetActive(false);
    }
    // Inside a room the list is left as it was last drawn.
    if (manager_->room().inRoom()) return;
    const std::vector<engine::net::RoomInfo>& rooms = manager_->room().rooms();
    // The list has a fixed number of entries, and rooms beyond kListedRooms are not shown. With
    // two rooms, "Item0" and "Item1" are filled and the entries after them are hidden.
    for (int i = 0; i < kListedRooms; ++i) {
        engine::GameObject* entry = Modules::GetChildGameObject(&gameObject(), fmt::format("Item{}", i));
        if (!entry) continue;
        const bool listed = static_cast<std::size_t>(i) < rooms.size();
        entry->SetActive(listed);
        if (!listed) continue;
        const engine::net::RoomInfo& room = rooms[static_cast<std::size_t>(i)];
        SetLabel(*entry, "Member", fmt::format("{}/{}", room.players, room.maxPlayers));
        SetLabel(*entry, "Name", room.name);
        // A press sends this name and not the entry's index, so it joins the room the entry was
        // showing even if the order has changed on the server.
        if (auto* button = entry->GetComponent<ButtonRoom>()) button->nameRoom = room.name;
    }
}

// Reads the list back from the labels, one string per visible entry: the name, a blank and the
// members, such as "Lane 1/2". A missing label counts as empty text.
std::vector<std::string> MessageNetwork::ListedRooms() {
    std::vector<std::string> listed;
    for (int i = 0; i < kListedRooms; ++i) {
        engine::GameObject* entry = Modules::GetChildGameObject(&gameObject(), fmt::format("Item{}", i));
        if (!entry || !entry->activeSelf()) continue;
        const engine::Label* name = slots::ChildLabel(entry, "Name");
        const engine::Label* members = slots::ChildLabel(entry, "Member");
        listed.push_back((name ? name->text : "") + " " + (members ? members->text : ""));
    }
    return listed;
}

// `kept` and `save` must belong together: the name goes into the first, and the second stores it.
// An empty name changes neither and returns false. `restore` is the named method that ends the
// placeholder's flash.
bool MessageNetwork::CheckAndSave(std::string_view fieldName, std::string& kept, void (*save)(),
                                  std::string_view restore) {
    engine::InputField* field = Field(gameObject(), fieldName);
    // The save holds only the characters of its cipher's table (no spaces), and what it cannot
    // hold would be left out of the name silently: a name in Arabic or Japanese letters would
    // become empty and the server would pick a room name. So the name is cut to what can be
    // kept, without ";" (it joins the two race names on the wire), and the field shows it.
    std::string name = field ? SaveLoadData::CipherSafeText(field->text) : std::string();
    // A name made up of ";" alone becomes empty here and is refused below.
    std::erase(name, ';');
    // Written back before the test for an empty name, so a field with nothing left shows its
    // placeholder, which is what flashes.
    if (field) field->text = name;
    if (name.empty()) {
        PaintPlaceholder(gameObject(), fieldName, kFlashColour);
        Invoke(restore, 1.0f);
        return false;
    }
    kept = name;
    save();
    return true;
}

bool MessageNetwork::CheckAndSavePlay() {
    return CheckAndSave("inputNamePlay", Modules::namePlayOnline, &Modules::SaveNetworkNamePlay, "ReturnColorPlay");
}

bool MessageNetwork::CheckAndSaveRoom() {
    return CheckAndSave("inputNameRoom", Modules::nameRoomOnline, &Modules::SaveNetworkNameRoom, "ReturnColorRoom");
}

void MessageNetwork::ReturnColorPlay() { PaintPlaceholder(gameObject(), "inputNamePlay", kPlaceholderColour); }
void MessageNetwork::ReturnColorRoom() { PaintPlaceholder(gameObject(), "inputNameRoom", kPlaceholderColour); }

void MessageNetwork::ButtonCreateRoom() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // Both checks run before either result is tested, so two empty fields flash together. Joined
    // in one condition, a failed first check would skip the second.
    const bool play = CheckAndSavePlay();
    const bool room = CheckAndSaveRoom();
    if (!play || !room || !manager_) return;
    if (!manager_->CreateRoom(Modules::nameRoomOnline)) ShowQuickMessage(RefusalMessage(true, false));
}

void MessageNetwork::ButtonJoinRandom() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // A random join needs the player's name alone, so the room field may stay empty.
    if (!CheckAndSavePlay() || !manager_) return;
    if (!manager_->JoinRandomRoom()) ShowQuickMessage(RefusalMessage(false, true));
}

void MessageNetwork::ButtonJoinSelect(const std::string& nameRoom) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (!CheckAndSavePlay() || !manager_) return;
    if (!manager_->JoinRoom(nameRoom)) ShowQuickMessage(RefusalMessage(false, false));
}

void MessageNetwork::ShowQuickMessage(const std::string& text) {
    // Without this the timer of an earlier message would hide the new one too soon: a message
    // shown 0.8 seconds after another would vanish after 0.2.
    CancelInvoke("HideQuickMessage");
    engine::GameObject* box = Modules::GetChildGameObject(&gameObject(), "quickMessageBox");
    slots::SetShown(box, true);
    if (box) SetLabel(*box, "textContentMessage", text, 'B');
    Invoke("HideQuickMessage", 1.0f);
}

void MessageNetwork::HideQuickMessage() {
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "quickMessageBox"), false);
}

void MessageNetwork::ButtonCloseBox() {
    // The calls are cancelled by name, so a running placeholder flash still gets its colour back.
    CancelInvoke("UpdateRooms");
    CancelInvoke("HideQuickMessage");
    CancelInvoke("PostDataMultiplayer");
    StopAllRoutines();
    request_.Cancel();
    HideQuickMessage();
    // The callback points at this dialog, so it is removed and later messages do not reach a
    // closed lobby.
    if (manager_) manager_->showQuickMessage = nullptr;
    gameObject().SetActive(false);
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

// Invoke and InvokeRepeating find their targets by these strings, so a method used with a timer
// has to be listed here under exactly that name.
std::span<const engine::NamedMethod> MessageNetwork::NamedMethods() const {
    static const std::array methods{engine::Named<&MessageNetwork::CallStart>("CallStart"),
                                    engine::Named<&MessageNetwork::UpdateRooms>("UpdateRooms"),
                                    engine::Named<&MessageNetwork::ButtonCreateRoom>("ButtonCreateRoom"),
                                    engine::Named<&MessageNetwork::ButtonJoinRandom>("ButtonJoinRandom"),
                                    engine::Named<&MessageNetwork::ButtonCloseBox>("ButtonCloseBox"),
                                    engine::Named<&MessageNetwork::HideQuickMessage>("HideQuickMessage"),
                                    engine::Named<&MessageNetwork::ReturnColorPlay>("ReturnColorPlay"),
                                    engine::Named<&MessageNetwork::ReturnColorRoom>("ReturnColorRoom"),
                                    engine::Named<&MessageNetwork::ButtonNetwork>("ButtonNetwork"),
                                    engine::Named<&MessageNetwork::ButtonRanking>("ButtonRanking"),
                                    engine::Named<&MessageNetwork::PostDataMultiplayer>("PostDataMultiplayer")};
    return methods;
}

// ---- one room of the list ----

void ButtonRoom::ClickButton() {
    // Climbs to the nearest ancestor that carries the lobby and lets it join; without one the
    // press does nothing.
    for (engine::GameObject* up = gameObject().parent(); up; up = up->parent())
        if (auto* lobby = up->GetComponent<MessageNetwork>()) return lobby->ButtonJoinSelect(nameRoom);
}

std::span<const engine::NamedMethod> ButtonRoom::NamedMethods() const {
    static const std::array methods{engine::Named<&ButtonRoom::ClickButton>("ClickButton")};
    return methods;
}

// ---- the room dialog ----

void MessageRoom::Update() { UpdateStatus(); }

void MessageRoom::UpdateStatus() {
    NetworkMagnager* manager = RoomManager();
    const bool inRoom = manager && manager->room().inRoom();
    // Only the child "Box" is hidden, not this object, so the updates go on and can show the
    // dialog again when a room is joined.
    slots::SetShown(Modules::GetChildGameObject(&gameObject(), "Box"), inRoom);
    if (!inRoom) return;
    const std::vector<std::string>& names = Modules::listNamePlayer;
    const bool both = names.size() >= 2;
    const bool master = manager->room().isMaster();
    SetLabel(gameObject(), "myName", Modules::namePlayOnline);
    SetLabel(gameObject(), "textVersus", languages::LocalText("raceVersus"));
    SetLabel(gameObject(), "textTitleMessage", manager->room().roomName() + (both ? " (2/2)" : " (1/2)"));
    // The master's name comes first in the list. The master therefore sees names[1] as the
    // competitor and the guest sees names[0]; with one player listed, neither entry is read as a
    // rival.
    SetLabel(gameObject(), "nameCompetitor",
            !both ? languages::LocalText("raceCompetitor") : master ? names[1] : names[0]);
    SetLabel(gameObject(), "textKick", languages::LocalText("raceKick"));
    SetLabel(gameObject(), "textStart", languages::LocalText("raceStart"));
    // Kick and start are for the master alone, and only once a second player is there.
    const bool usable = both && master;
    for (const auto& [button, caption] : {std::pair{"butKick", "textKick"}, std::pair{"butStart", "textStart"}}) {
        engine::GameObject* object = Modules::GetChildGameObject(&gameObject(), button);
        // Pressing, fading and caption colour all follow the same flag, so a button that looks
        // faded also cannot be pressed.
        if (auto* control = object ? object->GetComponent<engine::Button>() : nullptr) control->interactable = usable;
        if (auto* image = object ? object->GetComponent<engine::Image>() : nullptr) image->color.a = usable ? 1.0f : 0.4f;
        // A white caption on the faded button could not be read: it turns grey instead.
        if (engine::Label* text = slots::ChildLabel(object, caption)) text->color = usable ? glm::vec4(1) : kMutedCaption;
    }
}

// The conditions for kicking are not tested here; UpdateStatus makes the button pressable only
// when they hold.
void MessageRoom::ButtonKick() {
    if (NetworkMagnager* manager = RoomManager()) manager->KickPlayer();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageRoom::ButtonStart() {
    if (NetworkMagnager* manager = RoomManager()) manager->StartGame();
}

// The dialog is not hidden here. UpdateStatus does that as soon as the manager reports that the
// room has been left.
void MessageRoom::ButtonClose() {
    if (NetworkMagnager* manager = RoomManager()) manager->CancelRoom();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

std::span<const engine::NamedMethod> MessageRoom::NamedMethods() const {
    static const std::array methods{engine::Named<&MessageRoom::ButtonKick>("ButtonKick"),
                                    engine::Named<&MessageRoom::ButtonStart>("ButtonStart"),
                                    engine::Named<&MessageRoom::ButtonClose>("ButtonClose")};
    return methods;
}
