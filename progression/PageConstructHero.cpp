/*
 * Runs the page where the player browses heroes and boards, sees the chosen one turn in a preview,
 * and buys or selects it. CallStart fills the page and opens the hero tab; opening a tab empties
 * its list, which FixedUpdate then rebuilds one entry per step. A press on an entry changes the
 * tab's codeChoose and reloads the preview, and the coin buttons act on that same code. Both tabs
 * share a single preview object, always a hero, to which the board tab attaches the board. Awake
 * has to find the widgets and the stage before any of this can show.
 */
#include "progression/PageConstructHero.h"

#include <algorithm>
#include <cmath>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Time.h"
#include "engine/render/ModelPictures.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Presentation.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/LayoutDirection.h"
#include "engine/widgets/Widgets.h"
#include "progression/ChangeImageClick.h"
#include "progression/ListCharacterUse.h"
#include "progression/PageParts.h"
#include "progression/ShopRows.h"
#include "run/HeroAnimation.h"
#include "run/HeroController.h"

namespace {

constexpr std::string_view kPreviewLayer = "MCG-Hero";

// A number of a template's component; `fallback` when it has none.
float TemplateNumber(const engine::ObjectTemplate& source, std::string_view type, std::string_view key, float fallback) {
    // The first number found under the key wins. A value of another type, such as the text "500",
    // counts as missing and gives the fallback.
    for (const engine::ComponentSpec& component : source.components) {
        if (component.type != type || !component.params.is_object()) continue;
        auto found = component.params.find(key);
        if (found != component.params.end() && found->is_number()) return found->get<float>();
    }
    return fallback;
}

std::string HeroCode(const engine::ObjectTemplate& source) {
    // A hero template without an id answers to "001", so it can still be found, shown and selected
    // under that code.
    const std::string code = slots::TemplateText(source, "HeroController", "idHero");
    return code.empty() ? "001" : code;
}

// Has no fallback: a board without an id has the code "".
std::string BoardCode(const engine::ObjectTemplate& source) { return slots::TemplateText(source, "SkisController", "idSkis"); }

// The position of the first template with this code, or -1. Empty rows are skipped but still count
// as positions, so the result also fits the name and voice lookups, which go by row.
int IndexOf(const TemplateList& list, const std::string& code, bool heroes) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && (heroes ? HeroCode(*list[i]) : BoardCode(*list[i])) == code) return static_cast<int>(i);
    return -1;
}

bool Contains(const StringList& list, const std::string& code) { return std::find(list.begin(), list.end(), code) != list.end(); }

// A description card, or "" when the catalogue has more entries than the table has cards.
std::string CardText(std::string_view key, int entry) {
    // The entry is checked against the table before LocalText is asked. A negative entry, such as
    // the -1 of a board without a note, gives an empty card.
    const auto& texts = languages::AllLanguages().texts;
    const auto found = texts.find(key);
    if (entry < 0 || found == texts.end() || static_cast<std::size_t>(entry) >= found->second.size()) return "";
    return languages::LocalText(key, static_cast<std::size_t>(entry));
}

// A sale badge: the sprite at full opacity, or nothing to see.
void ShowBadge(engine::Image* badge, const std::string& sprite) {
    if (!badge) return;
    badge->sprite = sprite;
    // Only the alpha changes, so the badge keeps the tint it was given.
    badge->color.a = sprite.empty() ? 0.0f : 1.0f;
}

// A preview made during this frame's updates would show its rest pose for one frame: it is
// posed at once instead.
void PoseAtOnce(engine::GameObject* preview) {
    if (preview && engine::presentation::FramesDrawn()) engine::render::SkinnedMeshRenderer::PoseBelow(*preview);
}

const std::string& IdleClip(const HeroController& hero) {
    // The function returns a reference, so a hero without an idle clip needs an empty string that
    // outlives the call.
    static const std::string none;
    const auto& idle = hero.clips[static_cast<std::size_t>(TypeAniRun::idleMenu)];
    return idle.empty() ? none : idle.front();
}

// The mesh a template draws: the first of its (or its children's) renderers, depth first.
std::string ModelOf(const engine::ObjectTemplate& source) {
    // At each level a MeshRenderer is preferred to a SkinnedMeshRenderer, and the template's own
    // mesh to those of its children. A root without a mesh gives the first one found below it.
    for (const char* type : {"MeshRenderer", "SkinnedMeshRenderer"}) {
        const std::string mesh = slots::TemplateText(source, type, "mesh");
        if (!mesh.empty()) return mesh;
    }
    for (const engine::ObjectTemplate& child : source.children)
        if (std::string mesh = ModelOf(child); !mesh.empty()) return mesh;
    return "";
}

// How an entry shows its item: a hero standing in its menu pose and facing the player, a
// board tilted towards the player so its deck and glow strip show.
engine::render::ModelPose EntryPose(const engine::ObjectTemplate& source, bool heroes) {
    engine::render::ModelPose pose;
    pose.model = ModelOf(source);
    // Only heroes get a clip; a board's pose is just its model and angles.
    if (heroes) {
        pose.clip = slots::TemplateText(source, "HeroController", "aniIdleMenu");
        pose.clipPhase = 0.25f;
        pose.angles = {0, 180, 0};
    } else {
        pose.angles = {0, 110, -55};
    }
    return pose;
}

// One list entry: a rounded card with the item's picture, its name and its sale badge;
// pressed, it tells the page through its ChangeImageClick.
engine::GameObject* MakeEntry(engine::Scene& scene, engine::GameObject* parent, std::size_t index, const std::string& name,
                              const std::string& picture, const std::string& sale, const char* nameFunction) {
    engine::GameObject* entry = scene.CreateObject("Entry" + std::to_string(index), parent);
    // The size is given twice, to the rect and to the layout element; change both together.
    entry->AddComponent<engine::RectTransform>()->sizeDelta = {104, 118};
    auto* element = entry->AddComponent<engine::LayoutElement>();
    element->preferredWidth = 104;
    element->preferredHeight = 118;
    auto* card = entry->AddComponent<engine::Image>();
    card->sprite = "ui/panel";
    // The card alone takes presses. The picture and the badge lie on top of it and have
    // raycastTarget off, so a press on them reaches the button.
    card->raycastTarget = true;
    entry->AddComponent<engine::PanelShadow>();
    entry->AddComponent<engine::Button>()->clickMethod = "ButtonClick";
    // Holds the name of the page method for this entry's kind, "ButtonHeroClick" or
    // "ButtonSkisClick", which is how one entry layout serves both lists.
    entry->AddComponent<ChangeImageClick>()->nameFunction = nameFunction;

    engine::GameObject* shown = scene.CreateObject("Picture", entry);
    shown->AddComponent<engine::RectTransform>()->Place({0.5f, 1}, {0, -43}, {100, 80});
    auto* pictureImage = shown->AddComponent<engine::Image>();
    pictureImage->sprite = picture;
    pictureImage->preserveAspect = true;
    pictureImage->raycastTarget = false;

    engine::GameObject* caption = scene.CreateObject("Name", entry);
    caption->AddComponent<engine::RectTransform>()->Place({0.5f, 0}, {0, 22}, {96, 36});
    auto* label = caption->AddComponent<engine::Label>();
    label->text = name;
    label->font = "A";
    label->fontSize = 18;
    label->bestFit = true;
    label->color = {0.13f, 0.17f, 0.32f, 1};

    engine::GameObject* badge = scene.CreateObject("Badge", entry);
    badge->AddComponent<engine::RectTransform>()->Place({1, 1}, {-16, -16}, {30, 30});
    auto* badgeImage = badge->AddComponent<engine::Image>();
    badgeImage->color = {1, 0.25f, 0.3f, 1};
    badgeImage->raycastTarget = false;
    // Runs after the tint is set, because it overwrites the alpha: an entry without a sale gets 0
    // in place of the 1 above.
    ShowBadge(badgeImage, sale);
    return entry;
}

} // namespace

engine::GameObject& PageConstructHero::PageRoot() const {
    // The widgets are searched from the parent, so they may be siblings of this object; without a
    // parent the search starts at the object itself.
    return gameObject().parent() ? *gameObject().parent() : gameObject();
}

void PageConstructHero::Configure(engine::Params& params) {
    params.ReadOptional("pointShowHero", pointShowHero);
    params.ReadOptional("scaleShowHero", scaleShowHero);
    params.ReadOptional("pointShowSkis", pointShowSkis);
    params.ReadOptional("scaleShowSkis", scaleShowSkis);
    // One scroll offset per entry. The table may be shorter than the list; BuildEntry spreads the
    // remaining entries evenly.
    params.ReadOptional("valueScrollHero", hero.valueScroll);
    params.ReadOptional("valueScrollSkis", skis.valueScroll);
    params.ReadOptional("turnSpeed", turnSpeed);
    engine::render::ReadColor(params, "colorError", colorError);
}

void PageConstructHero::Awake() {
    engine::GameObject* page = &PageRoot();
    textKey = slots::ChildLabel(page, "Keys");
    textCoin = slots::ChildLabel(page, "Coins");
    textHighScore = slots::ChildLabel(page, "HighScore");
    stage = Modules::GetChildGameObject(page, "Stage");
    stageCamera = Modules::GetChildGameObject(stage, "StageCamera");
    // The x the scene was laid out with, kept before FaceReadingDirection first moves the camera.
    if (stageCamera) cameraSide_ = stageCamera->localPosition().x;
    // Both tabs use the same child names with a different ending: "Hero" finds "panelBuyHero",
    // "ContentHero", "ValueHero", "NoteHero" and "SaleHero".
    const auto find = [&](Tab& tab, const char* suffix) {
        const std::string s = suffix;
        tab.panel = Modules::GetChildGameObject(page, "panelBuy" + s);
        tab.content = Modules::GetChildGameObject(page, "Content" + s);
        tab.textValue = slots::ChildLabel(page, "Value" + s);
        tab.textNote = slots::ChildLabel(page, "Note" + s);
        tab.iconSale = slots::ChildImage(page, "Sale" + s);
    };
    find(hero, "Hero");
    find(skis, "Skis");
}

std::span<const engine::NamedMethod> PageConstructHero::NamedMethods() const {
    // The two tab methods take a bool, so they are wrapped in lambdas that pass true: a real click
    // plays the sound. The ResetValueOrigin names are here because BuyOrSelect calls them by name
    // through Invoke.
    static const engine::NamedMethod methods[] = {
        engine::Named<&PageConstructHero::CallStart>("CallStart"),
        engine::Named<&PageConstructHero::ButtonCoinHeroClick>("ButtonCoinHeroClick"),
        engine::Named<&PageConstructHero::ButtonCoinSkisClick>("ButtonCoinSkisClick"),
        engine::Named<&PageConstructHero::ButtonPlayClick>("ButtonPlayClick"),
        engine::Named<&PageConstructHero::ButtonGoHomeClick>("ButtonGoHomeClick"),
        engine::Named<&PageConstructHero::ButtonRankClick>("ButtonRankClick"),
        engine::Named<&PageConstructHero::ResetValueOriginHero>("ResetValueOriginHero"),
        engine::Named<&PageConstructHero::ResetValueOriginSkis>("ResetValueOriginSkis"),
        {"ButtonBuyHeroClick", [](engine::Component& c) { static_cast<PageConstructHero&>(c).ButtonBuyHeroClick(true); }},
        {"ButtonBuySkisClick", [](engine::Component& c) { static_cast<PageConstructHero&>(c).ButtonBuySkisClick(true); }},
    };
    return methods;
}

void PageConstructHero::CallStart() {
    ChangeAllLanguage();
    FaceReadingDirection();
    // The normal colours are noted before a purchase can turn the text to colorError;
    // ResetValueOrigin puts them back.
    if (hero.textValue) hero.colorOriginButBuy = hero.textValue->color;
    if (skis.textValue) skis.colorOriginButBuy = skis.textValue->color;
    page_steps::SetNumber(textKey, Modules::totalKey);
    page_steps::SetNumber(textCoin, Modules::totalCoin);
    // The choice starts at what is in use. It has to be set before the hero tab opens, since the
    // list marks the entry with this code and the preview loads it.
    hero.codeChoose = Modules::codeHeroUse;
    skis.codeChoose = Modules::codeSkisUse;
    page_steps::CountUp(textHighScore, std::lround(Modules::totalScore));
    slots::FireTrigger(Modules::GetChildGameObject(&PageRoot(), "Panel"), "TriOpen");
    // Opens the first tab without the click sound.
    ButtonBuyHeroClick(false);
}

// The preview stands beside the description card: on the right when the page reads left to
// right, on the left when the card is mirrored to the right.
void PageConstructHero::FaceReadingDirection() {
    if (!stageCamera) return;
    glm::vec3 at = stageCamera->localPosition();
    // Set from the stored side and not by flipping the current x, so calling this again leaves the
    // camera where it belongs.
    at.x = engine::InterfaceDirection() == engine::LayoutDirection::RightToLeft ? -cameraSide_ : cameraSide_;
    stageCamera->SetLocalPosition(at);
}

void PageConstructHero::ChangeAllLanguage() {
    engine::GameObject* page = &PageRoot();
    page_steps::SetCaption(slots::ChildLabel(page, "textPlay"), "menuPlay", 'A');
    page_steps::SetCaption(slots::ChildLabel(page, "textHome"), "playGoHome", 'A');
    page_steps::SetCaption(slots::ChildLabel(page, "textRank"), "menuTopRun", 'A');
    for (const char* name : {"textCharactersA", "textCharactersB"})
        page_steps::SetCaption(slots::ChildLabel(page, name), "heroCharacters", 'A');
    for (const char* name : {"textHoverboardA", "textHoverboardB"})
        page_steps::SetCaption(slots::ChildLabel(page, name), "heroHoverboard", 'A');
    // These labels get only their font here; their texts depend on the chosen item and are written
    // when its preview loads.
    for (Tab* tab : {&hero, &skis}) {
        if (tab->textNote) tab->textNote->font = languages::LocalFont('B');
        if (tab->textValue) tab->textValue->font = languages::LocalFont('A');
    }
}

// ---- tabs and lists ----

void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
    if (playAudio) page_steps::ButtonSound();
    slots::SetShown(hero.panel, true);
    slots::SetShown(skis.panel, false);
    page_steps::MarkTabs(&PageRoot(), "TabHero", "TabSkis");
    // LoadList sets indexChoose to -1 and LoadHeroChoose then finds it again, so the order
    // matters. Loading the hero anew also removes the board and the riding pose that the other tab
    // may have left on the preview.
    LoadList(hero);
    LoadHeroChoose();
}

void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
    if (playAudio) page_steps::ButtonSound();
    slots::SetShown(hero.panel, false);
    slots::SetShown(skis.panel, true);
    page_steps::MarkTabs(&PageRoot(), "TabSkis", "TabHero");
    // The board is shown with the hero last browsed, even one that is not owned, because the
    // existing preview is reused.
    LoadList(skis);
    LoadSkisChoose();
}

void PageConstructHero::LoadList(Tab& tab) {
    if (!tab.content) return;
    // Goes over a copy of the children, so destroying them cannot disturb the loop.
    for (engine::GameObject* child : std::vector<engine::GameObject*>(tab.content->children())) scene().Destroy(child);
    // Building starts over from row 0, so reopening a tab while its list is still being built does
    // not leave double entries.
    tab.mesLoadList = true;
    tab.runLoadList = 0;
    tab.indexChoose = -1;
}

// Each step builds at most one entry per tab, so a list of ten takes ten steps. Both tabs can be
// building at once when the player switches before the first is done.
void PageConstructHero::FixedUpdate() {
    if (hero.mesLoadList) BuildEntry(hero, true);
    if (skis.mesLoadList) BuildEntry(skis, false);
}

void PageConstructHero::BuildEntry(Tab& tab, bool heroes) {
    const TemplateList& list = heroes ? Modules::listHeroUse : Modules::listSkisUse;
    // An empty row makes no entry, but the counter below still moves on, so it cannot stall the
    // list.
    if (tab.runLoadList < list.size() && tab.content && list[tab.runLoadList]) {
        const std::size_t i = tab.runLoadList;
        const engine::ObjectTemplate& source = *list[i];
        const std::string code = heroes ? HeroCode(source) : BoardCode(source);
        // Names go by row, not by code, so the order of the list has to match that of the names.
        const std::string name = heroes ? list_character_use::HeroName(i) : list_character_use::BoardName(i);
        const std::string sale = slots::TemplateText(source, heroes ? "HeroController" : "SkisController", "iconSale");
        const std::string& picture = engine::render::ModelPicture(EntryPose(source, heroes));
        engine::GameObject* entry =
            MakeEntry(scene(), tab.content, i, name, picture, sale, heroes ? "ButtonHeroClick" : "ButtonSkisClick");
        auto* look = entry->GetComponent<ChangeImageClick>();
        look->codeObject = code;
        // Compared as each entry is made, so a choice changed while the list is still being built
        // marks the right entry.
        if (code == tab.codeChoose) {
            tab.indexChoose = static_cast<int>(i);
            look->OpenImageFront();
        } else look->CloseImageFront();
    }
    // For three rows the counter becomes 1, 2 and 3; the third call goes on to finish the list. An
    // empty list finishes at its first call.
    if (++tab.runLoadList < list.size()) return;
    tab.mesLoadList = false;
    auto* scroll = tab.content ? tab.content->parent()->GetComponent<engine::ScrollView>() : nullptr;
    // When no entry has the chosen code, the list stays where it is scrolled.
    if (!scroll || tab.indexChoose < 0) return;
    // Without a table value, entry 3 of 5 goes to 3 / 4 = 0.75, and a list of one entry goes to 0.
    const std::size_t index = static_cast<std::size_t>(tab.indexChoose);
    // The offset of the chosen entry from the page's table; past its end, evenly spread.
    const float x = index < tab.valueScroll.size() ? tab.valueScroll[index]
                    : list.size() > 1 ? static_cast<float>(index) / static_cast<float>(list.size() - 1) : 0.0f;
    // Only the horizontal position is changed.
    scroll->SetNormalizedPosition({x, scroll->normalizedPosition().y});
}

void PageConstructHero::ResetButtonList(Tab& tab) {
    if (!tab.content) return;
    // Closes the front of each entry, the pressed one included; children without a
    // ChangeImageClick are passed over.
    for (engine::GameObject* child : tab.content->children())
        if (auto* look = child->GetComponent<ChangeImageClick>()) look->CloseImageFront();
}

void PageConstructHero::ButtonHeroClick(const std::string& codeHero) {
    page_steps::ButtonSound();
    // The code is stored first, because LoadHeroChoose takes the hero to show from it.
    hero.codeChoose = codeHero;
    LoadHeroChoose();
    ResetButtonList(hero);
}

void PageConstructHero::ButtonSkisClick(const std::string& codeSkis) {
    page_steps::ButtonSound();
    skis.codeChoose = codeSkis;
    // Changes the board on the preview and leaves the hero in place.
    LoadSkisChoose();
    ResetButtonList(skis);
}

// ---- previews ----

void PageConstructHero::ShowValue(Tab& tab, float cost, const std::string& code, const StringList& unlocked,
                                  const std::string& inUse) {
    // In use is tested before unlocked, since the item in use is normally unlocked as well and
    // would otherwise never read as selected. A cost of 2500 that is neither shows as "2500".
    const std::string text = code == inUse              ? languages::LocalText("heroSelected")
                             : Contains(unlocked, code) ? languages::LocalText("heroUnlocked")
                                                        : std::to_string(std::lround(cost));
    if (tab.textValue) tab.textValue->text = text;
    // Kept so that ResetValueOrigin can bring this text back after the message about too few
    // coins.
    tab.valueOriginButBuy = text;
}

void PageConstructHero::LoadHeroChoose() {
    if (heroChooseShow) scene().Destroy(heroChooseShow);
    // Cleared before the early returns, so that Update and LoadSkisChoose do not reach the
    // destroyed object when no new hero is made.
    heroChooseShow = nullptr;
    const int i = IndexOf(Modules::listHeroUse, hero.codeChoose, true);
    hero.indexChoose = i;
    if (i < 0 || !stage) return;
    heroChooseShow = scene().Instantiate(*Modules::listHeroUse[static_cast<std::size_t>(i)], stage);
    heroChooseShow->SetLocalPosition(pointShowHero);
    heroChooseShow->SetLocalScale(scaleShowHero);
    heroChooseShow->SetLocalEulerAngles({0, 180, 0});
    // A new instance does not come with the preview's layer, so it is set after each load.
    Modules::SetLayer(heroChooseShow, kPreviewLayer, true);
    auto* controller = heroChooseShow->GetComponent<HeroController>();
    if (!controller) return;
    // The controller is set up for the menu before its clip starts, and the pose is taken only
    // after that, so it comes from the idle clip.
    controller->SetupShowMenu(2);
    controller->CallAniMenu(IdleClip(*controller), 1.0f, true);
    PoseAtOnce(heroChooseShow);
    ShowBadge(hero.iconSale, controller->iconSale);
    page_steps::SetLocalText(hero.textNote, CardText("heroInfoHero", controller->noteHero), 'B');
    ShowValue(hero, controller->costHero, hero.codeChoose, Modules::listHeroUnlock, Modules::codeHeroUse);
    // The voice is looked up by row and plays at each load, so also when the page or the hero tab
    // opens. A hero without a voice stays silent.
    const std::string voice = list_character_use::HeroVoice(static_cast<std::size_t>(i));
    if (!voice.empty()) Modules::PlayAudioClipFree(engine::Sounds().Find(voice), false);
}

void PageConstructHero::LoadSkisChoose() {
    const int j = IndexOf(Modules::listSkisUse, skis.codeChoose, false);
    skis.indexChoose = j;
    // A board needs a hero to stand on. If one is already shown it is reused; otherwise the chosen
    // hero is loaded first, which also plays its voice.
    if (!heroChooseShow) LoadHeroChoose();
    if (j < 0 || !heroChooseShow) return;
    const engine::ObjectTemplate& board = *Modules::listSkisUse[static_cast<std::size_t>(j)];
    // Replaces the placing done by LoadHeroChoose; going back to the hero tab loads the hero anew
    // and so restores it.
    heroChooseShow->SetLocalPosition(pointShowSkis);
    heroChooseShow->SetLocalScale(scaleShowSkis);
    heroChooseShow->SetLocalEulerAngles({10, 180, 0});
    auto* controller = heroChooseShow->GetComponent<HeroController>();
    if (controller) {
        // The controller is given a pointer to the template in the catalogue, not a copy, so the
        // template has to stay alive while the preview does.
        controller->mySkis = &board;
        controller->SetupShowMenu(2);
        const auto& ride = controller->clips[static_cast<std::size_t>(TypeAniRun::runSkis)];
        // A hero without a riding clip falls back to its idle clip.
        controller->CallAniMenu(ride.empty() ? IdleClip(*controller) : ride.front(), 1.0f, true);
        // The same hero is kept from board to board, so the earlier board is taken off before the
        // new one is attached.
        Modules::RemoveModelUseItem(heroChooseShow, "Skis");
        Modules::SetModelUseItem(heroChooseShow, controller->codeBody, &board, "Skis", true);
        for (engine::GameObject* hidden : controller->listObjectHide) slots::SetShown(hidden, false);
    }
    // Done again after the board is attached, because the board's objects were not there when the
    // hero got its layer.
    Modules::SetLayer(heroChooseShow, kPreviewLayer, true);
    PoseAtOnce(heroChooseShow);
    ShowBadge(skis.iconSale, slots::TemplateText(board, "SkisController", "iconSale"));
    // The template's note number picks the card; a board without one gives -1 and so an empty
    // text.
    page_steps::SetLocalText(skis.textNote,
                             CardText("heroInfoHoverboard", static_cast<int>(TemplateNumber(board, "SkisController", "noteSkis", -1))), 'B');
    // A board without a cost counts as 0, the same fallback that BuyOrSelect uses.
    ShowValue(skis, TemplateNumber(board, "SkisController", "costSkis", 0), skis.codeChoose, Modules::listSkisUnlock,
              Modules::codeSkisUse);
}

void PageConstructHero::Update() {
    if (!heroChooseShow) return;
    // The preview turns slowly about its own upright axis, whatever the game's time scale.
    const glm::vec3 angles = heroChooseShow->localEulerAngles();
    // Only y changes, so the tilt of 10 degrees in the board view stays. With a turnSpeed of 30, a
    // frame of 0.02 seconds adds 0.6 degrees.
    heroChooseShow->SetLocalEulerAngles({angles.x, angles.y + turnSpeed * engine::Time().unscaledDeltaTime, angles.z});
}

// ---- buying and selecting ----

void PageConstructHero::BuyOrSelect(Tab& tab, bool heroes) {
    // While the message about too few coins shows, clicks are ignored, so a second one neither
    // plays the sound nor starts another timer.
    if (tab.showError) return;
    page_steps::ButtonSound();
    StringList& unlocked = heroes ? Modules::listHeroUnlock : Modules::listSkisUnlock;
    std::string& inUse = heroes ? Modules::codeHeroUse : Modules::codeSkisUse;
    const TemplateList& list = heroes ? Modules::listHeroUse : Modules::listSkisUse;
    // Found again from the code and not taken from indexChoose, which LoadList sets to -1.
    const int index = IndexOf(list, tab.codeChoose, heroes);
    if (index < 0) return;  // a code the catalogue lacks is never sold
    // An item already unlocked skips the payment and is only selected.
    if (!Contains(unlocked, tab.codeChoose)) {
        const engine::ObjectTemplate& source = *list[static_cast<std::size_t>(index)];
        // Rounded to whole coins, as in the displayed price. When the template names no cost, a
        // hero costs 10000 and a board 0.
        const int price = static_cast<int>(std::lround(heroes ? TemplateNumber(source, "HeroController", "costHero", 10000)
                                                              : TemplateNumber(source, "SkisController", "costSkis", 0)));
        // Having exactly the price is enough: 500 coins buy an item of 500.
        if (Modules::totalCoin < price) {
            if (tab.textValue) {
                tab.textValue->text = languages::LocalText("heroNotEnough");
                tab.textValue->color = colorError;
            }
            tab.showError = true;
            // Called by name, so the string has to match an entry in NamedMethods; otherwise the
            // message would stay and showError would go on blocking the button.
            Invoke(heroes ? "ResetValueOriginHero" : "ResetValueOriginSkis", 1.0f);
            return;
        }
        // A purchase pays, records the item as unlocked and saves that list; the shared steps
        // below then select it as well.
        shop_rows::Pay(price, textCoin);
        unlocked.push_back(tab.codeChoose);
        if (heroes) Modules::SaveListHeroUnlock();
        else Modules::SaveListSkisUnlock();
    }
    if (tab.textValue) tab.textValue->text = languages::LocalText("heroSelected");
    // The remembered text is replaced too, so a later reset does not bring back the price of an
    // item now in use.
    tab.valueOriginButBuy = languages::LocalText("heroSelected");
    // Set before the save below, so that the new choice is what gets stored.
    inUse = tab.codeChoose;
    if (heroes) Modules::SaveBodyHero();
    else Modules::SaveSkisHero();
    Modules::statusGame = StatusGame::over;  // leaving the page rebuilds the menu scene
}

void PageConstructHero::ButtonCoinHeroClick() { BuyOrSelect(hero, true); }
void PageConstructHero::ButtonCoinSkisClick() { BuyOrSelect(skis, false); }

void PageConstructHero::ResetValueOrigin(Tab& tab) {
    // The label may be missing, but showError is cleared in any case; otherwise the coin button
    // would stay blocked.
    if (tab.textValue) {
        tab.textValue->text = tab.valueOriginButBuy;
        tab.textValue->color = tab.colorOriginButBuy;
    }
    tab.showError = false;
}

// Without parameters, so that Invoke can call it by name; each tab has its own and they do not
// reset each other's message.
void PageConstructHero::ResetValueOriginHero() { ResetValueOrigin(hero); }
void PageConstructHero::ResetValueOriginSkis() { ResetValueOrigin(skis); }

// ---- navigation ----

void PageConstructHero::ButtonPlayClick() { page_steps::ReturnToMainPage(&PageRoot(), true); }

// Takes the same way back as the play button and differs only in the flag it passes.
void PageConstructHero::ButtonGoHomeClick() { page_steps::ReturnToMainPage(&PageRoot(), false); }

void PageConstructHero::ButtonRankClick() { page_steps::OpenRanking(&PageRoot()); }
