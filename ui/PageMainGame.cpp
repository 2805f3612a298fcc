/*
 * Builds the main page from its template, shares its objects through Modules, and leads from the
 * menu into a run and back. Awake fills the object fields, first from placed templates and then by
 * name, before Publish copies many of them to Modules. Start calls ResetGame, which rebuilds the
 * track and the characters and brings the menu back. ClickPlayGame then triggers the transition,
 * and StartMainGame hands over to RunIntro if the game is still in the menu. Meanwhile Update sets
 * the input mode from the game status and time scale, and handles the back key.
 */
#include "ui/PageMainGame.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/anim/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/input/Controls.h"
#include "engine/input/Input.h"
#include "engine/render/Particles.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Params.h"
#include "engine/scene/Scene.h"
#include "engine/sdk/ServiceCalls.h"
#include "engine/widgets/Widgets.h"
#include "flow/RunIntro.h"
#include "flow/RunLifeCycle.h"
#include "flow/RunRecord.h"
#include "run/CameraController.h"
#include "run/EnemyController.h"
#include "run/HeroController.h"
#include "services/ADSController.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"
#include "track/world/WorldDressing.h"
#include "track/world/WorldEffects.h"
#include "ui/DialogBackKey.h"
#include "ui/DialogBox.h"
#include "ui/PageMainGameParts.h"
#include "ui/SwipeInput.h"

namespace {

using Field = engine::GameObject* PageMainGame::*;

// The page's objects, each found by its field's name.
constexpr std::pair<const char*, Field> kObjectFields[] = {
    {"containMainGame", &PageMainGame::containMainGame},
    {"containHeroConstruct", &PageMainGame::containHeroConstruct},
    {"containAchievement", &PageMainGame::containAchievement},
    {"containShopItem", &PageMainGame::containShopItem},
    {"containHighScore", &PageMainGame::containHighScore},
    {"containOpenBox", &PageMainGame::containOpenBox},
    {"containUIMenu", &PageMainGame::containUIMenu},
    {"containUIPlay", &PageMainGame::containUIPlay},
    {"textTotalSkis", &PageMainGame::textTotalSkis},
    {"textTotalKeys", &PageMainGame::textTotalKeys},
    {"textSkis", &PageMainGame::textSkis},
    {"textKey", &PageMainGame::textKey},
    {"textCoinPlay", &PageMainGame::textCoinPlay},
    {"textScorePlay", &PageMainGame::textScorePlay},
    {"textXPointPlay", &PageMainGame::textXPointPlay},
    {"textHighScore", &PageMainGame::textHighScore},
    {"textNeedKeys", &PageMainGame::textNeedKeys},
    {"textTotalKeySave", &PageMainGame::textTotalKeySave},
    {"containMesItems", &PageMainGame::containMesItems},
    {"containButtonBuy", &PageMainGame::containButtonBuy},
    {"containEffectAddPoint", &PageMainGame::containEffectAddPoint},
    {"panelHighScoreNow", &PageMainGame::panelHighScoreNow},
    {"panelViewEnemy", &PageMainGame::panelViewEnemy},
    {"panelGameGuide", &PageMainGame::panelGameGuide},
    {"panelMissions", &PageMainGame::panelMissions},
    {"panelChallenge", &PageMainGame::panelChallenge},
    {"panelBonus", &PageMainGame::panelBonus},
    {"panelCrackGlass", &PageMainGame::panelCrackGlass},
    {"panelFakeCity", &PageMainGame::panelFakeCity},
    {"panelBGEffectBonus", &PageMainGame::panelBGEffectBonus},
    {"panelTextEffectBonus", &PageMainGame::panelTextEffectBonus},
    {"panelTextEffectWinLose", &PageMainGame::panelTextEffectWinLose},
    {"parSpeedFly", &PageMainGame::parSpeedFly},
    {"parReborn", &PageMainGame::parReborn},
    {"parSkisCollider", &PageMainGame::parSkisCollider},
    {"parentResultOnline", &PageMainGame::parentResultOnline},
    {"parentCam", &PageMainGame::parentCam},
    {"parentSkis", &PageMainGame::parentSkis},
    {"parentKey", &PageMainGame::parentKey},
    {"butShareVideo", &PageMainGame::butShareVideo},
    {"buttonPause", &PageMainGame::buttonPause},
    {"imgRecordIcon", &PageMainGame::imgRecordIcon},
    {"mesSaveMeBox", &PageMainGame::mesSaveMeBox},
    {"mesPauseGame", &PageMainGame::mesPauseGame},
    {"mesCountTime", &PageMainGame::mesCountTime},
    {"mesNotEnoughKey", &PageMainGame::mesNotEnoughKey},
    {"mesSetting", &PageMainGame::mesSetting},
    {"getSkisBox", &PageMainGame::getSkisBox},
    {"getKeysBox", &PageMainGame::getKeysBox},
    {"missionsBox", &PageMainGame::missionsBox},
    {"challengeBox", &PageMainGame::challengeBox},
    {"listLanguageBox", &PageMainGame::listLanguageBox},
    {"rateBox", &PageMainGame::rateBox},
    {"shareFBBox", &PageMainGame::shareFBBox},
    {"inviteFBBox", &PageMainGame::inviteFBBox},
    {"loginFBBox", &PageMainGame::loginFBBox},
    {"networkBox", &PageMainGame::networkBox},
    {"roomBox", &PageMainGame::roomBox},
    {"bonusFirstBox", &PageMainGame::bonusFirstBox},
    {"findOpponentsBox", &PageMainGame::findOpponentsBox},
    {"resultOnlineBox", &PageMainGame::resultOnlineBox},
    {"placeholderPage", &PageMainGame::placeholderPage},
    {"mesShareVideo", &PageMainGame::mesShareVideo},
    {"houseAdvert", &PageMainGame::houseAdvert},
};

// The boxes whose being shown keeps the back key and the menu's tap-to-play away.
constexpr Field kMessageBoxes[] = {
    &PageMainGame::mesSetting,       &PageMainGame::mesPauseGame,   &PageMainGame::mesSaveMeBox,
    &PageMainGame::mesNotEnoughKey,  &PageMainGame::getSkisBox,     &PageMainGame::getKeysBox,
    &PageMainGame::missionsBox,      &PageMainGame::challengeBox,   &PageMainGame::listLanguageBox,
    &PageMainGame::mesCountTime,     &PageMainGame::rateBox,        &PageMainGame::shareFBBox,
    &PageMainGame::inviteFBBox,      &PageMainGame::networkBox,     &PageMainGame::roomBox,
    &PageMainGame::findOpponentsBox, &PageMainGame::bonusFirstBox,  &PageMainGame::resultOnlineBox,
    &PageMainGame::placeholderPage,  &PageMainGame::loginFBBox, &PageMainGame::mesShareVideo, &PageMainGame::houseAdvert,
};

// Translates a field name from the page's template into the slot to fill. Three slots belong to
// the page and the others are shared ones in Modules. An unknown name gives null, which Configure
// uses to reject the entry, so Awake can dereference the result for the entries that were kept.
TemplateSlot* TemplateField(PageMainGame& page, std::string_view name) {
    static const std::pair<const char*, TemplateSlot*> kGameState[] = {
        {"panelEffectAddPoint", &Modules::panelEffectAddPoint},
        {"panelShowEatItemsLeft", &Modules::panelShowEatItemsLeft},
        {"panelShowEatItemsRight", &Modules::panelShowEatItemsRight},
        {"itemShoeLeft", &Modules::itemShoeLeft},
        {"itemShoeRight", &Modules::itemShoeRight},
        {"itemMagnet", &Modules::itemMagnet},
        {"itemRocket", &Modules::itemRocket},
        {"itemCable", &Modules::itemCable},
    };
    if (name == "enemyLeft") return &page.enemyLeft;
    if (name == "policeCar") return &page.policeCar;
    if (name == "panelShowBuyItems") return &page.panelShowBuyItems;
    for (const auto& [field, slot] : kGameState)
        if (name == field) return slot;
    return nullptr;
}


// The value of a component's tuning entry in a template ("" when absent or not a text).
void DestroyObject(engine::GameObject*& object) {
    // The pointer is taken by reference so that the caller's own field or shared slot ends up
    // null. An object already destroyed is not destroyed a second time.
    if (object && !object->IsDestroyed()) object->scene().Destroy(object);
    object = nullptr;
}

} // namespace

PageMainGame* MainPage() {
    // Looked up again on every call rather than cached, so the result follows the current game
    // scene. It is null when there is no scene, no object tagged "MainCamera", or no PageMainGame
    // on that object.
    engine::Scene* scene = slots::GameScene();
    engine::GameObject* camera = scene ? scene->FindWithTag("MainCamera") : nullptr;
    return camera ? camera->GetComponent<PageMainGame>() : nullptr;
}

void PageMainGame::Configure(engine::Params& params) {
    params.ReadOptional("pointStartEnemyLeft", pointStartEnemyLeft);
    params.ReadOptional("pointPoliceCar", pointPoliceCar);
    params.ReadOptional("menuBoardAngle", menuBoardAngle);
    params.ReadOptional("maxTime", maxTime);
    std::vector<std::vector<std::string>> placed;
    params.ReadOptional("place", placed);
    // Starting from an empty list keeps a repeated Configure from adding the same placements
    // twice.
    place.clear();
    for (const auto& entry : placed) {
        if (entry.size() != 3) return params.Fail("place", "has an entry that is not [template, slot, parent]");
        // The slot must be one of the names in kObjectFields: PlaceTemplates finds the field to
        // fill by that name, and an object made for any other slot would be held by no field.
        if (!std::any_of(std::begin(kObjectFields), std::end(kObjectFields),
                         [&](const auto& field) { return entry[1] == field.first; }))
            return params.Fail("place", "names a slot the page does not have: " + entry[1]);
        place.push_back({entry[0], entry[1], entry[2]});
    }
    std::vector<std::vector<std::string>> named;
    params.ReadOptional("templates", named);
    templates.clear();
    for (const auto& entry : named) {
        // The size is tested first, so entry[0] is not read from an empty entry. The name is
        // checked here and the slot itself is filled later, in Awake.
        if (entry.size() != 2 || !TemplateField(*this, entry[0]))
            return params.Fail("templates", "has an entry that is not [template field, template name]");
        templates.emplace_back(entry[0], entry[1]);
    }
}

void PageMainGame::Awake() {
    // Placing comes before finding: a placed object takes its field first, and the lookup can then
    // also find named children inside what was placed.
    PlaceTemplates();
    FindObjects();
    for (const auto& [field, name] : templates) {
        const engine::ObjectTemplate* found = FindPageTemplate(name);
        // A template that is not found still goes through the assignment below, so the slot
        // becomes null and does not keep a template from before. The code that creates from the
        // page's own slots tests them for null.
        if (!found) engine::log::Warn("main page: no template '{}' for {}; it stays empty", name, field);
        *TemplateField(*this, field) = found;
    }
    engine::GameObject* root = &gameObject().Root();
    swipe = root->GetComponentInChildren<SwipeInput>(true);
    intro = gameObject().GetComponent<RunIntro>();
    // Must follow both PlaceTemplates and FindObjects, since it copies the pointers as they are at
    // this moment.
    Publish();
    // The touch surface copies its thresholds and applies the sensitivity when it wakes;
    // applying it here too covers a surface that woke before the page.
    Modules::UpdateValueSensitivity();
    ChangeAllLanguage();
    // The callback captures this page, so the registration must not outlast it; the returned hook
    // is therefore kept as a member.
    relabel_ = languages::OnLanguageChanged([this] { ChangeAllLanguage(); });
}

void PageMainGame::PlaceTemplates() {
    engine::GameObject* root = &gameObject().Root();
    // Entries are handled in the order the template lists them, and the parent is searched from
    // the root for each one. An entry can therefore name as its parent an object placed by an
    // earlier entry, but not one placed later.
    for (const Placement& entry : place) {
        const engine::ObjectTemplate* source = FindPageTemplate(entry.templateName);
        engine::GameObject* parent = root->FindDescendant(entry.parent);
        if (!source || !parent) {
            engine::log::Info("main page: {} is not there ({}); its slot {} stays empty", entry.templateName,
                              source ? "no parent '" + entry.parent + "'" : "no such template", entry.slot);
            // The field is left as it was, so FindObjects still looks for an object with the
            // slot's name afterwards.
            continue;
        }
        engine::GameObject* made = scene().Instantiate(*source, parent);
        // The table maps the slot's text to a member pointer. If two entries name the same slot,
        // both objects are created and the field holds the later one.
        for (const auto& [name, field] : kObjectFields)
            if (entry.slot == name) this->*field = made;
    }
}

void PageMainGame::FindObjects() {
    engine::GameObject* root = &gameObject().Root();
    // Fields that already hold an object are skipped; otherwise an object of the same name
    // elsewhere under the root could replace the one placed from a template. A name that is not
    // found leaves the field null, so users of these fields have to test them.
    for (const auto& [name, field] : kObjectFields)
        if (!(this->*field)) this->*field = root->FindDescendant(name);
}

// This is a one-time copy, not a link: giving a page field a new object later does not change the
// slot in Modules. Some fields, such as rateBox and containUIMenu, stay private to the page and
// are not copied, so a new field that other code reads through Modules needs its own line here.
void PageMainGame::Publish() const {
    Modules::containMainGame = containMainGame;
    Modules::containHeroConstruct = containHeroConstruct;
    Modules::containAchievement = containAchievement;
    Modules::containShopItem = containShopItem;
    Modules::containHighScore = containHighScore;
    Modules::containOpenBox = containOpenBox;
    Modules::textCoinPlay = textCoinPlay;
    Modules::textScorePlay = textScorePlay;
    Modules::textXPointPlay = textXPointPlay;
    Modules::textHighScore = textHighScore;
    Modules::containMesItems = containMesItems;
    Modules::containButtonBuy = containButtonBuy;
    Modules::containEffectAddPoint = containEffectAddPoint;
    Modules::panelHighScoreNow = panelHighScoreNow;
    Modules::panelViewEnemy = panelViewEnemy;
    Modules::containUIPlay = containUIPlay;
    Modules::panelGameGuide = panelGameGuide;
    Modules::panelMissions = panelMissions;
    Modules::panelChallenge = panelChallenge;
    Modules::panelBonus = panelBonus;
    Modules::panelCrackGlass = panelCrackGlass;
    Modules::panelBGEffectBonus = panelBGEffectBonus;
    Modules::panelTextEffectBonus = panelTextEffectBonus;
    Modules::panelTextEffectWinLose = panelTextEffectWinLose;
    Modules::parSpeedFly = parSpeedFly;
    Modules::parReborn = parReborn;
    Modules::parSkisCollider = parSkisCollider;
    Modules::mesSaveMeBox = mesSaveMeBox;
    Modules::mesNotEnoughKey = mesNotEnoughKey;
    Modules::bonusFirstBox = bonusFirstBox;
    Modules::mesPauseGame = mesPauseGame;
    Modules::mesCountTime = mesCountTime;
    Modules::mesSetting = mesSetting;
    Modules::listLanguageBox = listLanguageBox;
    Modules::loginFBBox = loginFBBox;
    Modules::resultOnlineBox = resultOnlineBox;
    Modules::parentResultOnline = parentResultOnline;
    Modules::panelFakeCity = panelFakeCity;
}

void PageMainGame::Start() {
    // The repeat is scheduled by name, so the text must match an entry in NamedMethods; renaming
    // one without the other breaks the link. It first runs after 2 s and then every 2 s.
    InvokeRepeating("EffectAddSkisKeys", 2.0f, 2.0f);
    ResetGame();
}

void PageMainGame::OnDestroy() {
    // The slots point into this scene; another scene must not find them.
    if (Modules::containMainGame == containMainGame) Modules::containMainGame = nullptr;
    // Update sets the mode while the page lives. If the page goes away in the middle of a run,
    // this puts the controls back to moving the menus' focus.
    engine::input::SetMode(engine::input::Mode::Menu);
}

// Connects the names used in templates and timed calls to methods. The name "ClickPlayGame" leads
// to ClickPlayGameWithSound, since the method of that name takes an argument; CheckTapNow calls
// that one directly with false.
std::span<const engine::NamedMethod> PageMainGame::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&PageMainGame::EffectAddSkisKeys>("EffectAddSkisKeys"),
        engine::Named<&PageMainGame::UpdateNewTotalSkis>("UpdateNewTotalSkis"),
        engine::Named<&PageMainGame::UpdateNewTotalKey>("UpdateNewTotalKey"),
        engine::Named<&PageMainGame::ShowRateBox>("ShowRateBox"),
        engine::Named<&PageMainGame::CheckAvatarEnemy>("CheckAvatarEnemy"),
        engine::Named<&PageMainGame::AudoHideChallenge>("AudoHideChallenge"),
        engine::Named<&PageMainGame::HideBonusPanel>("HideBonusPanel"),
        engine::Named<&PageMainGame::HideCarPolice>("HideCarPolice"),
        engine::Named<&PageMainGame::StartMainGame>("StartMainGame"),
        engine::Named<&PageMainGame::ResetGame>("ResetGame"),
        engine::Named<&PageMainGame::ClickPlayGameWithSound>("ClickPlayGame"),
        engine::Named<&PageMainGame::ButtonPauseGameClick>("ButtonPauseGameClick"),
        engine::Named<&PageMainGame::ButtonSettingClick>("ButtonSettingClick"),
        engine::Named<&PageMainGame::ButtonRankingClick>("ButtonRankingClick"),
        engine::Named<&PageMainGame::ButtonHeroClick>("ButtonHeroClick"),
        engine::Named<&PageMainGame::ButtonShopClick>("ButtonShopClick"),
        engine::Named<&PageMainGame::ButtonOnlineClick>("ButtonOnlineClick"),
        engine::Named<&PageMainGame::ButtonSkisMenuClick>("ButtonSkisMenuClick"),
        engine::Named<&PageMainGame::ButtonKeyMenuClick>("ButtonKeyMenuClick"),
        engine::Named<&PageMainGame::ButtonMissionsClick>("ButtonMissionsClick"),
        engine::Named<&PageMainGame::ButtonChallengeClick>("ButtonChallengeClick"),
        engine::Named<&PageMainGame::ButtonRateClick>("ButtonRateClick"),
        engine::Named<&PageMainGame::ButtonShareFacebook>("ButtonShareFacebook"),
        engine::Named<&PageMainGame::ButtonInviteFacebook>("ButtonInviteFacebook"),
        engine::Named<&PageMainGame::ButtonRecord>("ButtonRecord"),
        engine::Named<&PageMainGame::ButtonStopRecord>("ButtonStopRecord"),
    };
    return methods;
}

// ---- the frame ----

void PageMainGame::Update() {
    // Placed ahead of the early return for a stopped clock, so it is also called on paused frames.
    run_record::Sample();
    // Keys and pads play the run while it runs; anywhere else they move the menus' focus.
    const bool running = Modules::statusGame == StatusGame::play && engine::Time().timeScale != 0;
    // Both conditions matter: during a pause the status can still be play while the time scale is
    // 0, and the keys then have to work the menus. Setting the mode each frame means that pausing
    // and resuming need no mode change of their own.
    engine::input::SetMode(running ? engine::input::Mode::Run : engine::input::Mode::Menu);
    if (engine::input::TakeItemPress()) PressLowestItemButton();
    if (engine::Time().timeScale == 0) {
        // A swipe begun before the clock stopped is ended here, so it does not carry on when play
        // resumes. The return also keeps BackKey from running while time stands still.
        InputButtonUp();
        return;
    }
    BackKey();
}

void PageMainGame::BackKey() {
    // TakenThisFrame covers a dialog that has just closed on this same press: its box is no longer
    // active, so CheckNoMessageShow alone would let the press through and, in the menu, open the
    // settings at once.
    if (!engine::input::BackPressed() || DialogBackKey::TakenThisFrame() || !CheckNoMessageShow()) return;
    if (Modules::statusGame == StatusGame::play) ButtonPauseGameClick();
    else if (Modules::statusGame == StatusGame::menu) ButtonSettingClick();
    else return;
    // Marks the press as used for the rest of the frame, so a dialog opened by it does not close
    // again on the same press. In a status other than play or menu the return above leaves the
    // press untaken.
    DialogBackKey::TakeThisFrame();
}

bool PageMainGame::CheckNoMessageShow() const {
    // Tests activeInHierarchy, so a box that is switched on under a hidden parent does not count
    // as shown. Boxes the page does not have are null and are passed over.
    for (Field box : kMessageBoxes)
        if (this->*box && (this->*box)->activeInHierarchy()) return false;
    return true;
}

void PageMainGame::InputButtonDown(glm::vec2 position) {
    // The page passes touches on to the SwipeInput found in Awake and keeps no touch state here;
    // without one, the three touch methods do nothing.
    if (swipe) swipe->InputButtonDown(position);
}

void PageMainGame::InputButtonStay(glm::vec2 position) {
    if (swipe) swipe->InputButtonStay(position);
}

void PageMainGame::InputButtonUp() {
    if (swipe) swipe->InputButtonUp();
}

// ---- back to the menu ----

void PageMainGame::ResetGame() {
    // Before anything of the reset draws a random number: the run's record starts here.
    run_record::Begin();
    ADSController::Instance().RequestInterstitial(false);
    slots::PlayParticles(parSpeedFly, false);
    dialogs::ShowShareVideo(butShareVideo);
    ButtonStopRecord();

    slots::SetShown(rateBox, false);
    slots::SetShown(containUIMenu, true);
    slots::SetShown(containUIPlay, false);
    page_parts::SetText(textCoinPlay, "0");
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, &gameObject());
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) {
        animator->SetEnabled(true);
        animator->ResetTrigger("TriPlay");  // a play asked for before the reset must not start this run
        animator->SetTrigger("TriReset");
    }

    slots::SetShown(containMainGame, true);
    // These pages take the place of the main one, so whichever of them led back to the menu is
    // hidden here and the caller need not say which it was.
    for (engine::GameObject* page : {containHeroConstruct, containAchievement, containShopItem, containHighScore, containOpenBox})
        slots::SetShown(page, false);
    for (const char* service : {"MissionsService", "ChallengeService"})
        slots::CallOn(gameObject().Root().FindDescendant(service), "StartShowMessage");
    page_parts::SetText(textTotalSkis, std::to_string(Modules::totalSkis));
    page_parts::SetText(textTotalKeys, std::to_string(Modules::totalKey));
    // The free-reward buttons show their counts from the start too (0 included); the counter
    // refresh only adds its "+N" effect when a count changes.
    UpdateNewTotalSkis();
    UpdateNewTotalKey();

    RunLifeCycle::ResetGame();
    // The track has to be reset before CreateCharacters, which attaches the police car to the
    // first piece in listShowTerrain.
    if (auto* track = gameObject().GetComponent<TerrainController>()) track->ResetTerrain();
    if (auto* camera = gameObject().GetComponent<CameraController>()) {
        camera->CallStart();
        // The hero it followed is replaced below; the camera follows again when the play
        // transition has ended.
        camera->SetObjectFollow(nullptr);
    }
    for (auto* fog : gameObject().Root().GetComponentsInChildren<ChangeHeightFog>(true)) {
        fog->ResetValue();
        fog->SetEnabled(false);
    }
    // The characters must exist before CheckTapNow, because an automatic start can go straight on
    // to StartMainGame within this same call.
    CreateCharacters();
    CheckTapNow();
}

void PageMainGame::CreateCharacters() {
    if (parentCam) parentCam->SetPosition({0, Modules::pointHeroTerrain, 0});
    // The hero is created 0.3 above the ground height: with pointHeroTerrain at 2, parentCam goes
    // to y = 2 and the hero to y = 2.3.
    const glm::vec3 spawn{0, Modules::pointHeroTerrain + 0.3f, 0};
    if (Modules::mainCharacter) {
        if (auto* shadow = Modules::mainCharacter->GetComponentInChildren<ShadowFixed>(true)) shadow->RemoveShadow();
        // This also nulls Modules::mainCharacter, so if the selected hero has no template the
        // shared slot is empty and does not point at the old hero.
        DestroyObject(Modules::mainCharacter);
    }
    HeroController* hero = nullptr;
    // When no template is found, or the created object has no HeroController, hero stays null and
    // the ski steps below are skipped. The police car and the enemy do not depend on it.
    if (TemplateSlot source = slots::HeroTemplate(Modules::codeHeroUse)) {
        engine::GameObject* made = scene().Instantiate(*source, containMainGame);
        made->SetPosition(spawn);
        Modules::mainCharacter = made;
        hero = made->GetComponent<HeroController>();
        if (hero) hero->CallAniMenu(hero->aniActionMenu, 1.0f, true);
    }
    if (hero)
        for (TemplateSlot source : Modules::listSkisUse)
            if (source && slots::TemplateText(*source, "SkisController", "idSkis") == Modules::codeSkisUse) {
                // The id is read from the template's SkisController entry, so no board is created
                // just to compare it with codeSkisUse. The first match wins; without a match
                // mySkis keeps the value the hero was created with.
                hero->mySkis = source;
                break;
            }

    // A hide still pending from the previous run would otherwise act on the new car.
    CancelInvoke("HideCarPolice");
    if (policeCar) {
        DestroyObject(carPolice);
        auto* track = gameObject().GetComponent<TerrainController>();
        // With no track, or no pieces shown yet, the parent is null and the car is created without
        // one.
        engine::GameObject* under =
            track && !track->listShowTerrain.empty() ? &track->listShowTerrain.front()->gameObject() : nullptr;
        carPolice = scene().Instantiate(*policeCar, under);
        // Set as a world position after the car has been attached, so the track piece's own offset
        // does not shift it. The ground height is added to the configured y.
        carPolice->SetPosition(pointPoliceCar + glm::vec3(0, Modules::pointHeroTerrain, 0));
    }
    // Runs after mySkis has been chosen, because the board's model is taken from it. The menu
    // angle is given in degrees and converted, so 90 becomes about 1.571. Multiplying it on the
    // right turns the board about its own axes, on top of the rotation it already has.
    if (hero)
        if (engine::GameObject* board = Modules::SetModelUseItem(&hero->gameObject(), hero->codeBody, hero->mySkis, "Skis", true))
            board->SetLocalRotation(board->localRotation() * glm::quat(glm::radians(menuBoardAngle)));

    // Done outside the template test, so the enemy of the last run is gone even when no new one
    // can be created.
    DestroyObject(createEnemyLeft);
    if (enemyLeft) {
        createEnemyLeft = scene().Instantiate(*enemyLeft, containMainGame);
        createEnemyLeft->SetPosition(pointStartEnemyLeft + glm::vec3(0, Modules::pointHeroTerrain, 0));
        // glm takes w first, so this is the identity rotation: the enemy starts without any turn.
        createEnemyLeft->SetRotation(glm::quat(1, 0, 0, 0));
        if (auto* chaser = createEnemyLeft->GetComponent<EnemyController>()) chaser->CallAniMenu(chaser->aniIdleStart, 1.0f);
    }
}

void PageMainGame::CheckTapNow() {
    if (Modules::autoTapPlay) {
        // Cleared before the run starts, so the request counts once; left set, every later reset
        // would skip the menu and begin another run.
        Modules::autoTapPlay = false;
        ClickPlayGame(false);
        return;
    }
    // The box is offered from a use count of 3 while clickRate is still 0: a count of 2 schedules
    // nothing, and 3 shows it after 1 s. An automatic start has returned above, so it does not
    // schedule the box.
    if (Modules::totalUseGame >= 3 && Modules::clickRate == 0) Invoke("ShowRateBox", 1.0f);
}

// The flag controls the tap sound alone; audioPoStart is played for an automatic start too. With
// an Animator this method sets the trigger and returns, so the run has not begun yet when the menu
// is hidden below.
void PageMainGame::ClickPlayGame(bool playAudio) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::PlayAudioClipFree(Modules::audioPoStart, false);
    if (auto* animator = gameObject().GetComponent<engine::Animator>()) animator->SetTrigger("TriPlay");
    else StartMainGame();  // no transition to wait for
    slots::SetShown(rateBox, false);
    slots::SetShown(containUIMenu, false);
}

void PageMainGame::StartMainGame() {
    // A repeated call, for example from a second tap during the transition, has no effect once the
    // status has left menu.
    if (Modules::statusGame != StatusGame::menu) return;  // the transition replays only after a reset
    // Without a RunIntro on this object nothing happens and the status is not changed here.
    if (intro) intro->StartMainGame();
}
