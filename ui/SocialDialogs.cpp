/*
 * Fills the labels and rows of the share, rating, invitation and log-in dialogs and turns their
 * button presses into actions. The offers share one path: StartShowMessage writes the captions a
 * subclass supplies, and ButtonActionClick runs that subclass's Act and then closes. Slow answers
 * are polled rather than awaited: the invitation's Update waits for friendsRead, and the log-in's
 * Update waits for loggingIn to end, each with a flag so that one result is handled once.
 * OpenLogInDialog can queue another dialog behind the log-in through nextDialog.
 */
#include "ui/SocialDialogs.h"

#include <algorithm>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/Widgets.h"
#include "services/social/FacebookController.h"
#include "ui/DialogBox.h"

namespace {

// Rows that a dialog lacks are looked up as null and skipped, so a layout with fewer rows still
// works.
constexpr std::size_t kRows = 4;

engine::GameObject* Row(const engine::GameObject& dialog, std::size_t index) {
    return dialog.FindDescendant("Row" + std::to_string(index));
}

// Shows the first `names.size()` rows with those names (at most kRows), hides the others,
// and shows "Empty" when there is none.
void ShowRows(engine::GameObject& dialog, const std::vector<std::string>& names) {
    // Visits every row, not just the named ones, so rows left over from a longer list get hidden.
    // Two names show Row0 and Row1 and hide the rest; six names fill all four rows and the last
    // two names are not shown.
    for (std::size_t i = 0; i < kRows; ++i) {
        engine::GameObject* row = Row(dialog, i);
        if (!row) continue;
        row->SetActive(i < names.size());
        // The index test guards names[i]: past the end of the list the label stays null and the
        // body is skipped.
        if (auto* label = i < names.size() ? dialogs::LabelOf(*row, "Name") : nullptr) {
            label->font = languages::LocalFont('B');
            label->text = names[i];
        }
    }
    if (engine::GameObject* empty = dialog.FindDescendant("Empty")) empty->SetActive(names.empty());
}

} // namespace

// ---- the three offers ----

std::span<const engine::NamedMethod> SocialOfferDialog::NamedMethods() const {
    // Static because the returned span only points at the array, which must outlive the call.
    static const engine::NamedMethod methods[] = {
        engine::Named<&SocialOfferDialog::StartShowMessage>("StartShowMessage"),
        engine::Named<&SocialOfferDialog::ButtonActionClick>("ButtonActionClick"),
        engine::Named<&SocialOfferDialog::ButtonCloseClick>("ButtonCloseClick"),
    };
    return methods;
}

void SocialOfferDialog::StartShowMessage() {
    // Called before the dialog is first shown too, so the labels are looked up each time.
    const Captions texts = Texts();
    dialogs::SetCaption(dialogs::LabelOf(gameObject(), "Title"), texts.title, 'A');
    dialogs::SetCaption(dialogs::LabelOf(gameObject(), "Note"), texts.note, 'B');
    dialogs::SetCaption(dialogs::LabelOf(gameObject(), "ButtonCaption"), texts.button, 'A');
}

void SocialOfferDialog::ButtonActionClick() {
    // A press that arrives while the dialog is closing is dropped, so a quick second press cannot
    // run Act again.
    if (dialogs::IsClosing(gameObject())) return;
    dialogs::PlayButtonSound();
    // Act runs before the close because the invitation reads its toggles from the dialog's rows.
    // The dialog closes even when Act found nothing to do.
    Act();
    dialogs::CloseDialog(&gameObject());
}

void SocialOfferDialog::ButtonCloseClick() {
    if (dialogs::IsClosing(gameObject())) return;
    dialogs::CloseDialog(&gameObject());
    dialogs::PlayButtonSound();
}

void MessageShareFB::Act() {
    if (auto* controller = TheFacebookController()) controller->ClickShareFB();
}

void MessageRate::Act() {
    engine::device::OpenAddress(Modules::linkChange + Modules::linkStoreGame);
    // Recorded as soon as the address has been opened; nothing here learns whether a rating was
    // really given.
    Modules::clickRate = 1;
    Modules::SaveRateGame();
}

void MessageInviteFB::OnEnable() {
    // Cleared on each enabling, so that Update fills the rows again from the friends list.
    rowsShown_ = false;
    ShowRows(gameObject(), {});
    // ShowRows has just shown "Empty" for the empty list. It is hidden again because the friends
    // are still to be read, and having no rows yet does not mean having no friends.
    if (engine::GameObject* empty = gameObject().FindDescendant("Empty")) empty->SetActive(false);
    if (auto* controller = TheFacebookController()) controller->ReadFriends();
}

void MessageInviteFB::Update() {
    auto* controller = TheFacebookController();
    if (rowsShown_ || !controller || !controller->friendsRead) return;
    // Set before the filling, so the rows are written once per enabling and later frames leave the
    // player's toggles alone.
    rowsShown_ = true;
    std::vector<std::string> names;
    // Keeps the order of friendsList, because Act matches row i with friend i.
    for (const auto& person : controller->friendsList) names.push_back(person.name);
    ShowRows(gameObject(), names);
    if (auto* empty = dialogs::LabelOf(gameObject(), "Empty")) {
        empty->font = languages::LocalFont('B');
        empty->text = languages::LocalText("socialNoFriends");
    }
    for (std::size_t i = 0; i < kRows; ++i)
        if (auto* toggle = Row(gameObject(), i) ? Row(gameObject(), i)->GetComponent<engine::Toggle>() : nullptr)
            toggle->SetIsOn(true, false);
}

void MessageInviteFB::Act() {
    auto* controller = TheFacebookController();
    // Pressing the button before the friends have been read sends nothing, though
    // ButtonActionClick still closes the dialog.
    if (!controller || !controller->friendsRead) return;
    std::vector<std::string> chosen;
    // Walks all friends, not just the rows. With six friends and only Row1 switched off, friends
    // 0, 2, 3, 4 and 5 are invited; a row without a toggle counts as chosen.
    for (std::size_t i = 0; i < controller->friendsList.size(); ++i) {
        engine::GameObject* row = i < kRows ? Row(gameObject(), i) : nullptr;
        auto* toggle = row ? row->GetComponent<engine::Toggle>() : nullptr;
        // Friends beyond the rows shown are invited too: the list shows the first ones.
        if (!toggle || toggle->isOn) chosen.push_back(controller->friendsList[i].id);
    }
    // Reached with no friends at all, or when every friend has a row and all of them are switched
    // off.
    if (chosen.empty()) return;
    controller->SendAppRequest(chosen, languages::LocalText("menuMessageInvite"), languages::LocalText("menuTitleInvite"));
}

// ---- log-in ----

void MessageLoginFB::OnEnable() { StartShowMessage(); }

std::span<const engine::NamedMethod> MessageLoginFB::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&MessageLoginFB::StartShowMessage>("StartShowMessage"),
        engine::Named<&MessageLoginFB::ButtonCreateClick>("ButtonCreateClick"),
        engine::Named<&MessageLoginFB::ButtonCloseClick>("ButtonCloseClick"),
        engine::Named<&MessageLoginFB::ButtonAccount0>("ButtonAccount0"),
        engine::Named<&MessageLoginFB::ButtonAccount1>("ButtonAccount1"),
        engine::Named<&MessageLoginFB::ButtonAccount2>("ButtonAccount2"),
        engine::Named<&MessageLoginFB::ButtonAccount3>("ButtonAccount3"),
    };
    return methods;
}

void MessageLoginFB::StartShowMessage() {
    engine::GameObject& self = gameObject();
    dialogs::SetCaption(dialogs::LabelOf(self, "Title"), "topLoginFacebook", 'A');
    dialogs::SetCaption(dialogs::LabelOf(self, "Note"), "socialChooseAccount", 'B');
    dialogs::SetCaption(dialogs::LabelOf(self, "CreateCaption"), "socialCreate", 'A');
    dialogs::SetCaption(dialogs::LabelOf(self, "Placeholder"), "socialYourName", 'B');
    dialogs::SetCaption(dialogs::LabelOf(self, "Empty"), "socialNoFriends", 'B');
    if (auto* text = dialogs::LabelOf(self, "Text")) text->font = languages::LocalFont('B');
    // The copy is kept so that the index of an account button refers to the same list the rows
    // were filled from.
    accounts_ = engine::social::KnownAccounts();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < accounts_.size() && i < kRows; ++i) names.push_back(accounts_[i].name);
    ShowRows(self, names);
    if (engine::GameObject* empty = self.FindDescendant("Empty")) empty->SetActive(false);
    // Makes Update ignore the controller until an account is picked or created in this showing.
    waiting_ = false;
}

void MessageLoginFB::LogInWith(std::size_t index) {
    auto* controller = TheFacebookController();
    // The bound is the number of known accounts, so with two accounts ButtonAccount2 and
    // ButtonAccount3 do nothing.
    if (!controller || index >= accounts_.size() || dialogs::IsClosing(gameObject())) return;
    dialogs::PlayButtonSound();
    controller->FBlogin(accounts_[index]);
    // Update picks up the outcome on a later call, even if the log-in has already ended by now.
    waiting_ = true;
}

void MessageLoginFB::ButtonCreateClick() {
    auto* controller = TheFacebookController();
    engine::GameObject* field = gameObject().FindDescendant("NameField");
    auto* input = field ? field->GetComponent<engine::InputField>() : nullptr;
    if (!controller || !input || dialogs::IsClosing(gameObject())) return;
    dialogs::PlayButtonSound();
    // Leading spaces are cut and trailing ones kept: "  Ann " becomes "Ann ". An empty name or one
    // of spaces alone finds no first character, and no account is created.
    const auto first = input->text.find_first_not_of(' ');
    if (first == std::string::npos) return;
    controller->CreateAndLogIn(input->text.substr(first));
    waiting_ = true;
}

void MessageLoginFB::Update() {
    auto* controller = TheFacebookController();
    if (!waiting_ || !controller || controller->loggingIn) return;
    waiting_ = false;
    // Reads the accounts and fills the rows afresh but keeps nextDialog, so a later attempt that
    // succeeds still leads there.
    if (!engine::social::IsLoggedIn()) return StartShowMessage(); // refused: choose again
    dialogs::CloseDialog(&gameObject());
    if (nextDialog) {
        // Called by name because the next dialog may be of any type. Its captions are written
        // before it opens.
        slots::CallOn(nextDialog, "StartShowMessage");
        dialogs::OpenDialog(nextDialog);
        nextDialog = nullptr;
    }
}

void MessageLoginFB::ButtonCloseClick() {
    if (dialogs::IsClosing(gameObject())) return;
    // Closing by hand gives up the log-in, so the dialog queued behind it must not open later.
    nextDialog = nullptr;
    dialogs::CloseDialog(&gameObject());
    dialogs::PlayButtonSound();
}

bool OpenLogInDialog(engine::GameObject* next) {
    engine::GameObject* box = Modules::loginFBBox;
    auto* login = box ? box->GetComponent<MessageLoginFB>() : nullptr;
    // Covers both a missing box and a box without the component; nothing has been changed or
    // opened at this point.
    if (!login) return false;
    // Overwritten even with null, which drops a dialog left queued by an earlier call.
    login->nextDialog = next;
    login->StartShowMessage();
    dialogs::OpenDialog(box);
    return true;
}

// SocialOfferDialog is not registered: it is abstract and exists only as the base of the three
// offers.
void RegisterSocialDialogComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<MessageShareFB>("MessageShareFB");
    registry.Register<MessageInviteFB>("MessageInviteFB");
    registry.Register<MessageRate>("MessageRate");
    registry.Register<MessageLoginFB>("MessageLoginFB");
}
