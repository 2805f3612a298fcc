// The main page's menu: its labels in the current language and what each button opens.
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/widgets/Widgets.h"
#include "ui/DialogBox.h"
#include "ui/PageMainGame.h"
#include "ui/PageMainGameParts.h"
#include "ui/PlaceholderPage.h"

namespace {

// A label of the page, the font list it takes and its text key (empty: the font only).
struct LabelText {
    const char* object;
    char fontList;
    const char* key;
};

constexpr LabelText kLabels[] = {
    {"textTapToPlay", 'A', "menuTapToPlay"},
    {"textButMission", 'A', "menuMissions"},
    {"textButChallenge", 'A', "menuChallenge"},
    {"textButUpVideo", 'A', "menuUpVideo"},
    {"textButTopRun", 'A', "menuTopRun"},
    {"textButHero", 'A', "menuHero"},
    {"textButShop", 'A', "menuShop"},
    {"textButOnline", 'A', "menuOnline"},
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

void PageMainGame::ChangeAllLanguage() {
    engine::GameObject* root = &gameObject().Root();
    for (const LabelText& entry : kLabels) {
        engine::GameObject* holder = std::string_view(entry.object) == "TextGuide"
                                         ? Modules::GetChildGameObject(panelGameGuide, entry.object)
                                         : root->FindDescendant(entry.object);
        auto* label = holder ? holder->GetComponent<engine::Label>() : nullptr;
        if (!label) continue;
        label->font = languages::LocalFont(entry.fontList);
        if (*entry.key) label->text = languages::LocalText(entry.key);
    }
}

void PageMainGame::OpenPlaceholder(std::string_view titleKey) {
    auto* page = placeholderPage ? placeholderPage->GetComponent<PlaceholderPage>() : nullptr;
    if (!page) {
        engine::log::Warn("main page: '{}' is not built yet and there is no placeholder page to say so", titleKey);
        return;
    }
    page->Open(titleKey);
}

void PageMainGame::OpenDialog(engine::GameObject* box, std::string_view prepare, std::string_view titleKey) {
    if (!box) return OpenPlaceholder(titleKey);
    if (!prepare.empty()) slots::CallOn(box, prepare);
    dialogs::OpenDialog(box);
}

void PageMainGame::OpenPage(engine::GameObject* page, std::string_view titleKey) {
    if (!page) return OpenPlaceholder(titleKey);
    slots::SetShown(containMainGame, false);
    page->SetActive(true);
    slots::CallOn(Modules::GetChildGameObject(page, "MainCamera"), "CallStart");
}

void PageMainGame::ButtonPauseGameClick() {
    page_parts::ButtonSound();
    if (Modules::startViewOnline) return;
    if (!mesPauseGame) return OpenPlaceholder("playSetting");
    dialogs::OpenDialog(mesPauseGame);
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
    OpenDialog(missionsBox, "UpdateLanguage", "menuMissions");
}

void PageMainGame::ButtonChallengeClick() {
    page_parts::ButtonSound();
    OpenDialog(challengeBox, "UpdateLanguage", "menuChallenge");
}

void PageMainGame::ButtonRateClick() {
    page_parts::ButtonSound();
    OpenDialog(rateBox, "StartShowMessage", "menuRate");
}

void PageMainGame::ShowRateBox() {
    // The rating prompt stays off until the social network's part is built: it is only counted.
    if (Modules::statusGame != StatusGame::menu || !containMainGame || !containMainGame->activeInHierarchy() ||
        !containUIMenu || !containUIMenu->activeInHierarchy() || !CheckNoMessageShow())
        return;
    engine::services::Call("MessageRate", "ShowRateBox");
}
