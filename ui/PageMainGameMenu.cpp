// The main page's menu: its labels in the current language and what each button opens.
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/social/Social.h"
#include "engine/widgets/Widgets.h"
#include "services/social/FacebookController.h"
#include "services/social/SocialRules.h"
#include "ui/DialogBox.h"
#include "ui/PageMainGame.h"
#include "ui/PageMainGameParts.h"
#include "ui/PlaceholderPage.h"
#include "ui/SocialDialogs.h"

namespace {

// A label of the page, the font list it takes and its text key (empty: the font only).
struct LabelText {
    const char* object;
    // Passed to languages::LocalFont to pick the label's font for the current language; 'A' and
    // 'B' are the two values used in the table.
    char fontList;
    const char* key;
};

// Each row is applied on its own, so the order doesn't matter and a new label needs only a new
// row. The two rows with an empty key take the new font but keep whatever text they already show.
constexpr LabelText kLabels[] = {
    {"textTapToPlay", 'A', "menuTapToPlay"},
    {"textButMission", 'A', "menuMissions"},
    {"textButChallenge", 'A', "menuChallenge"},
    {"textButUpVideo", 'A', "menuUpVideo"},
    {"textButTopRun", 'A', "menuTopRun"},
    {"textButHero", 'A', "menuHero"},
    {"textButShop", 'A', "menuShop"},
    {"textButOnline", 'A', "menuOnline"},
    {"textButShare", 'A', "menuShare"},
    {"textButInvite", 'A', "menuInvite"},
    {"textButApply", 'A', "menuApply"},
    {"textButCancel", 'A', "menuCancel"},
    {"textFindOpponents", 'A', "menuFindOpponents"},
    {"textTitleBonusFirst", 'A', "playBonusTitle"},
    {"textContentBonusFirst", 'B', "playBonusContent"},
    {"textButtonBonusFirst", 'A', "playBonusButton"},
    {"textNoteGetFree", 'B', "menuGetFree"},
    {"FreeBoardsCaption", 'A', "menuGetHoverboard"},
    {"FreeKeysCaption", 'A', "menuGetKeys"},
    {"textNeedKeys", 'A', ""},
    {"TextGuide", 'A', ""},
};


} // namespace

// Walks the table and sets the font, then the text, of each label found. It only overwrites these
// two values, so it can run again at every language change.
void PageMainGame::ChangeAllLanguage() {
    engine::GameObject* root = &gameObject().Root();
    for (const LabelText& entry : kLabels) {
        // This one label is looked up below panelGameGuide instead of the whole scene root. The
        // string_view makes the test compare characters; comparing two const char* would compare
        // addresses.
        engine::GameObject* holder = std::string_view(entry.object) == "TextGuide"
                                         ? Modules::GetChildGameObject(panelGameGuide, entry.object)
                                         : root->FindDescendant(entry.object);
        auto* label = holder ? holder->GetComponent<engine::Label>() : nullptr;
        // An absent object, or one without a Label, skips its row only; the rest are still
        // labelled.
        if (!label) continue;
        label->font = languages::LocalFont(entry.fontList);
        // Tests the first character, not the pointer: an empty key is a valid pointer to a
        // terminator.
        if (*entry.key) label->text = languages::LocalText(entry.key);
    }
}

// The common fallback of the menu's open methods when their target is null. The title key tells
// the page which feature was asked for, and it also identifies the feature in the log line.
void PageMainGame::OpenPlaceholder(std::string_view titleKey) {
    auto* page = placeholderPage ? placeholderPage->GetComponent<PlaceholderPage>() : nullptr;
    if (!page) {
        engine::log::Warn("main page: '{}' is not built yet and there is no placeholder page to say so", titleKey);
        return;
    }
    page->Open(titleKey);
}

// The box is prepared before it is shown. An empty prepare name skips that step.
void PageMainGame::OpenDialog(engine::GameObject* box, std::string_view prepare, std::string_view titleKey) {
    if (!box) return OpenPlaceholder(titleKey);
    if (!prepare.empty()) slots::CallOn(box, prepare);
    dialogs::OpenDialog(box);
}

// The null test comes before anything is hidden, so a missing page leaves the menu in place. With
// containAchievement empty, for example, ButtonRankingClick ends in OpenPlaceholder("menuTopRun")
// and containMainGame stays shown.
void PageMainGame::OpenPage(engine::GameObject* page, std::string_view titleKey) {
    if (!page) return OpenPlaceholder(titleKey);
    slots::SetShown(containMainGame, false);
    page->SetActive(true);
    slots::CallOn(Modules::GetChildGameObject(page, "MainCamera"), "CallStart");
}

void PageMainGame::ButtonPauseGameClick() {
    page_parts::ButtonSound();
    // The click still sounds, but no pause dialog opens while startViewOnline is set.
    if (Modules::startViewOnline) return;
    if (!mesPauseGame) return OpenPlaceholder("playSetting");
    dialogs::OpenDialog(mesPauseGame);
    // Called after the dialog is opened, the reverse of OpenDialog's order, which is why this
    // method doesn't go through that helper.
    slots::CallOn(mesPauseGame, "ShowMessageBox");
}

void PageMainGame::ButtonSettingClick() {
    page_parts::ButtonSound();
    OpenDialog(mesSetting, "StartShowMessage", "menuSetting");
}

void PageMainGame::ButtonRankingClick() {
    page_parts::ButtonSound();
    OpenPage(containAchievement, "menuTopRun");
}

void PageMainGame::ButtonHeroClick() {
    page_parts::ButtonSound();
    OpenPage(containHeroConstruct, "menuHero");
}

void PageMainGame::ButtonShopClick() {
    page_parts::ButtonSound();
    OpenPage(containShopItem, "menuShop");
}

void PageMainGame::ButtonOnlineClick() {
    page_parts::ButtonSound();
    OpenDialog(findOpponentsBox, "CallStart", "menuOnline");
}

void PageMainGame::ButtonSkisMenuClick() {
    page_parts::ButtonSound();
    OpenDialog(getSkisBox, "ShowMessageBox", "menuGetHoverboard");
}

void PageMainGame::ButtonKeyMenuClick() {
    page_parts::ButtonSound();
    OpenDialog(getKeysBox, "ShowMessageBox", "menuGetKeys");
}

void PageMainGame::ButtonMissionsClick() {
    page_parts::ButtonSound();
    OpenOfferDialog(missionsBox, "MissionsService", "menuMissions");
}

void PageMainGame::ButtonChallengeClick() {
    page_parts::ButtonSound();
    OpenOfferDialog(challengeBox, "ChallengeService", "menuChallenge");
}

// Differs from OpenDialog in who prepares the box: UpdateLanguage is called on the service object
// found by name below the root, not on the box itself.
void PageMainGame::OpenOfferDialog(engine::GameObject* box, std::string_view service, std::string_view titleKey) {
    if (!box) return OpenPlaceholder(titleKey);
    slots::CallOn(gameObject().Root().FindDescendant(service), "UpdateLanguage");
    dialogs::OpenDialog(box);
}

void PageMainGame::ButtonRateClick() {
    page_parts::ButtonSound();
    OpenDialog(rateBox, "StartShowMessage", "menuRate");
}

// The unprompted counterpart of ButtonRateClick: no sound, and it opens only in the menu state,
// with both menu containers active in the hierarchy, no other dialog shown and clickRate still 0.
// Otherwise it does nothing, whereas the button opens the box regardless.
void PageMainGame::ShowRateBox() {
    if (Modules::statusGame != StatusGame::menu || !containMainGame || !containMainGame->activeInHierarchy() ||
        !containUIMenu || !containUIMenu->activeInHierarchy() || !CheckNoMessageShow() || Modules::clickRate != 0)
        return;
    OpenDialog(rateBox, "StartShowMessage", "menuRate");
}

void PageMainGame::OpenSocialDialog(engine::GameObject* box, std::string_view titleKey) {
    // With no log-in dialog placed, the requested box opens directly even for a logged-out player.
    if (engine::social::IsLoggedIn() || !loginFBBox) return OpenDialog(box, "StartShowMessage", titleKey);
    // Sharing and inviting need the player's account: the log-in comes first, then the dialog.
    OpenLogInDialog(box);
}

void PageMainGame::ButtonShareFacebook() {
    page_parts::ButtonSound();
    auto* controller = TheFacebookController();
    // Skips the dialog and shares at once only when the controller exists, the player is logged in
    // and CheckReceivedFB() holds; if one of these fails, the share dialog path below is taken.
    if (controller && engine::social::IsLoggedIn() && social_rules::CheckReceivedFB()) return controller->ClickShareFB();
    OpenSocialDialog(shareFBBox, "menuShare");
}

void PageMainGame::ButtonInviteFacebook() {
    page_parts::ButtonSound();
    auto* controller = TheFacebookController();
    if (controller && engine::social::IsLoggedIn() && Modules::coinMaxInvite < 1) {
        // Nothing left to pay today: the invitation goes out at once, to every friend.
        std::vector<std::string> everyone;
        for (const auto& person : controller->friendsList) everyone.push_back(person.id);
        // An empty friends list falls through to the invitation dialog, so no request is sent
        // without recipients.
        if (!everyone.empty())
            return controller->SendAppRequest(everyone, languages::LocalText("menuMessageInvite"),
                                              languages::LocalText("menuTitleInvite"));
    }
    OpenSocialDialog(inviteFBBox, "menuInvite");
}
