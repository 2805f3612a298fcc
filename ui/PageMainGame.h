#pragma once
// The main page: the title menu with its buttons and counters, the run's head-up display, the
// touch surfaces, and the way from the menu into a run. It sits on the scene's main camera
// (MainPage() finds it there) next to the camera's animator, whose "TriPlay" transition is
// the page's play transition: it ends in the state "CameraMenuRun", which calls StartMainGame.
// The intro itself (RunIntro) sits on the same object and hands the run back to the page when
// it ends. The page owns no game rules: it wires the menu and sets a run up in a fixed order.
//
// Objects. The page finds each of its scene objects by name below its scene root: an object
// named like the field ("containUIMenu", "textTapToPlay", "panelMissions", ...). A missing
// object leaves its field empty and every step on it does nothing.
//
// Placed templates. The dialogs and pages of other subsystems are top-level templates named
// after their class ("MessageSaveMe", "PageResults", ...). The page's "place" list says
// which to copy at creation, into which field or game-state slot, under which parent:
//
//   "place": [["MessageSaveMe", "mesSaveMeBox", "Dialogs"], ["PageResults", "containAchievement", "Pages"]]
//
// The slot names are the field names below (mesSaveMeBox, containAchievement, ...). A
// template that does not exist (yet) gives one log line and leaves its slot empty; a menu
// button whose dialog or page is empty opens the placeholder page instead, which says that
// the page is not there yet. Templates are looked up in the libraries given to
// UsePageTemplates (the screens and the character content).
//
// Templates by name: "enemyLeft" (the chaser), "policeCar", "panelShowBuyItems" (one in-run
// item button), "panelEffectAddPoint" (the "+N" figure), "panelShowEatItemsLeft"/"Right" and
// the worn item models "itemShoeLeft", "itemShoeRight", "itemMagnet", "itemRocket", "itemCable".
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <span>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "core/Languages.h"
#include "core/ModulesTypes.h"
#include "engine/scene/Component.h"

namespace engine {
class TemplateLibrary;
}
class SwipeInput;
class RunIntro;

class PageMainGame : public engine::Component {
public:
    // One placed template: its name, the slot it fills and the object it goes under.
    struct Placement {
        std::string templateName, slot, parent;
    };

    // ---- page containers ----
    engine::GameObject* containMainGame = nullptr;
    engine::GameObject* containHeroConstruct = nullptr;
    engine::GameObject* containAchievement = nullptr;
    engine::GameObject* containShopItem = nullptr;
    engine::GameObject* containHighScore = nullptr;
    engine::GameObject* containOpenBox = nullptr;
    engine::GameObject* containUIMenu = nullptr;
    engine::GameObject* containUIPlay = nullptr;

    // ---- labels (objects carrying a Label) ----
    engine::GameObject* textTotalSkis = nullptr;
    engine::GameObject* textTotalKeys = nullptr;
    engine::GameObject* textSkis = nullptr;
    engine::GameObject* textKey = nullptr;
    engine::GameObject* textCoinPlay = nullptr;
    engine::GameObject* textScorePlay = nullptr;
    engine::GameObject* textXPointPlay = nullptr;
    engine::GameObject* textHighScore = nullptr;
    engine::GameObject* textNeedKeys = nullptr;
    engine::GameObject* textTotalKeySave = nullptr;

    // ---- panels and effect holders ----
    engine::GameObject* containMesItems = nullptr;
    engine::GameObject* containButtonBuy = nullptr;
    engine::GameObject* containEffectAddPoint = nullptr;
    engine::GameObject* panelHighScoreNow = nullptr;
    engine::GameObject* panelViewEnemy = nullptr;
    engine::GameObject* panelGameGuide = nullptr;
    engine::GameObject* panelMissions = nullptr;
    engine::GameObject* panelChallenge = nullptr;
    engine::GameObject* panelBonus = nullptr;
    engine::GameObject* panelCrackGlass = nullptr;
    engine::GameObject* panelFakeCity = nullptr;
    engine::GameObject* panelBGEffectBonus = nullptr;
    engine::GameObject* panelTextEffectBonus = nullptr;
    engine::GameObject* panelTextEffectWinLose = nullptr;
    engine::GameObject* parSpeedFly = nullptr;
    engine::GameObject* parReborn = nullptr;
    engine::GameObject* parSkisCollider = nullptr;
    engine::GameObject* parentResultOnline = nullptr;
    engine::GameObject* parentCam = nullptr;
    engine::GameObject* parentSkis = nullptr;
    engine::GameObject* parentKey = nullptr;
    engine::GameObject* butShareVideo = nullptr;
    engine::GameObject* buttonPause = nullptr;
    engine::GameObject* imgRecordIcon = nullptr;  // the recording button's dot

    // ---- dialog boxes ----
    engine::GameObject* mesSaveMeBox = nullptr;
    engine::GameObject* mesPauseGame = nullptr;
    engine::GameObject* mesCountTime = nullptr;
    engine::GameObject* mesNotEnoughKey = nullptr;
    engine::GameObject* mesSetting = nullptr;
    engine::GameObject* getSkisBox = nullptr;
    engine::GameObject* getKeysBox = nullptr;
    engine::GameObject* missionsBox = nullptr;
    engine::GameObject* challengeBox = nullptr;
    engine::GameObject* listLanguageBox = nullptr;
    engine::GameObject* rateBox = nullptr;
    engine::GameObject* shareFBBox = nullptr;
    engine::GameObject* inviteFBBox = nullptr;
    engine::GameObject* loginFBBox = nullptr;       // our own log-in: before a share or invitation
    engine::GameObject* networkBox = nullptr;
    engine::GameObject* roomBox = nullptr;
    engine::GameObject* bonusFirstBox = nullptr;
    engine::GameObject* findOpponentsBox = nullptr;
    engine::GameObject* resultOnlineBox = nullptr;
    engine::GameObject* placeholderPage = nullptr;  // "this page is not there yet"
    engine::GameObject* mesShareVideo = nullptr;    // the recorded video's sharing dialog
    engine::GameObject* houseAdvert = nullptr;      // the card of a house advert, over everything

    // ---- templates and spawn points ----
    TemplateSlot enemyLeft = nullptr;
    TemplateSlot policeCar = nullptr;
    TemplateSlot panelShowBuyItems = nullptr;
    glm::vec3 pointStartEnemyLeft{0};
    glm::vec3 pointPoliceCar{0};
    // The board stands under the menu's hero turned by these angles, broadside to the camera,
    // so it reads as a board rather than an edge seen end on.
    glm::vec3 menuBoardAngle{0};
    engine::GameObject* createEnemyLeft = nullptr;
    engine::GameObject* carPolice = nullptr;

    // ---- state ----
    int oldValueSkis = 0, oldValueKeys = 0;  // counts last shown on the menu
    int maxTime = 5;                         // tries to wait for the opponents' scores
    int Runtime = 0;                         // tries used
    int statusRecord = 0;                    // 0 not recording, 1 recording, 2 paused
    glm::vec4 colorRecordStop{1, 1, 1, 1};
    glm::vec4 colorRecordStart{1, 0.22f, 0.22f, 1};
    std::vector<Placement> place;
    std::vector<std::pair<std::string, std::string>> templates;  // template field, template name
    SwipeInput* swipe = nullptr;             // the run layer's touch surface
    RunIntro* intro = nullptr;

    void Configure(engine::Params& params) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // ---- the way into a run (PageMainGame.cpp) ----
    // Back to the menu, ready for a fresh run.
    void ResetGame();
    // The menu scene: the selected hero with its board, the parked car and the chaser.
    void CreateCharacters();
    // Starts the run at once when a Play button asked for it (autoTapPlay).
    void CheckTapNow();
    // Leaves the menu: the play transition, which ends in StartMainGame.
    void ClickPlayGame(bool playAudio);
    void ClickPlayGameWithSound() { ClickPlayGame(true); }
    void StartMainGame();
    // True while none of the dialog boxes is shown.
    bool CheckNoMessageShow() const;
    void InputButtonDown(glm::vec2 position);
    void InputButtonStay(glm::vec2 position);
    void InputButtonUp();

    // ---- the run's start and its HUD (PageMainGameRun.cpp) ----
    // The intro has ended in play: the run layer shows and the run's extras start.
    void ShowRunLayer();
    void CreateButtonItemBuys();
    void CallButtonItemBuy(float pointX, float pointY, const SpriteName& icon, int count, const std::string& code);
    void ReCreateButtonItemBuys();
    // A gamepad's item button: a tap on the lowest of the item buttons shown (the others drop
    // into its place when it closes, so presses in a row take them in turn).
    void PressLowestItemButton();
    void ShowMissionsChallenge();
    void AudoHideChallenge();
    void HideBonusPanel();  // the reward panel of a mission, challenge or bonus box
    void CheckAvatarEnemy();
    void UpdateAvatarEnemy();
    void HideCarPolice();
    void EffectAddSkisKeys();
    void UpdateNewTotalSkis();
    void UpdateNewTotalKey();

    // ---- the menu (PageMainGameMenu.cpp) ----
    void ChangeAllLanguage();
    void ButtonPauseGameClick();
    void ButtonSettingClick();
    void ButtonRankingClick();
    void ButtonHeroClick();
    void ButtonShopClick();
    void ButtonOnlineClick();
    void ButtonSkisMenuClick();
    void ButtonKeyMenuClick();
    void ButtonMissionsClick();
    void ButtonChallengeClick();
    void ButtonRateClick();
    void ShowRateBox();
    void ButtonShareFacebook();
    void ButtonInviteFacebook();

    // ---- the recording buttons (PageMainGameRecord.cpp) ----
    // Starts, pauses or resumes the recording (0 -> 1 -> 2 -> 1); the state and the icon
    // change only when the recorder did it.
    void ButtonRecord();
    void ButtonStopRecord();
    // Shares the recorded video, or greys `button` out when there is none.
    void ButtonUploadVideo(engine::GameObject* button);
    // The sharing dialog (the recorder opens it).
    void ShowShareVideoBox();
    // Opens the placeholder page for a page that is not built yet.
    void OpenPlaceholder(std::string_view titleKey);
    // Opens the mission or challenge dialog, labelled by its controller (on `service`).
    void OpenOfferDialog(engine::GameObject* box, std::string_view service, std::string_view titleKey);

private:
    void FindObjects();
    void PlaceTemplates();
    void Publish() const;
    void BackKey();
    // Shows a dialog after preparing it by name; the placeholder page when it is missing.
    void OpenDialog(engine::GameObject* box, std::string_view prepare, std::string_view titleKey);
    // A share or invitation dialog, behind the log-in dialog while the player is logged out.
    void OpenSocialDialog(engine::GameObject* box, std::string_view titleKey);
    // Shows a page in place of the main page and starts it under its child "MainCamera".
    void OpenPage(engine::GameObject* page, std::string_view titleKey);

    languages::RelabelHook relabel_;  // re-labels the page whenever the language changes
};

// The main page of the game scene (on its main camera), or nullptr.
PageMainGame* MainPage();

// The template libraries the main page copies its placed templates and characters from; they
// must outlive the scene. Start-up sets them once; tests set their own.
void UsePageTemplates(std::vector<const engine::TemplateLibrary*> libraries);
const engine::ObjectTemplate* FindPageTemplate(std::string_view name);
