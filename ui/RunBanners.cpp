/*
 * Pays the one-time bonus and fills the run's banners, working on coins, unlocks and banner
 * objects shared through Modules. Both banner methods activate the object, write its lines through
 * SetLine and then play a state by name. Those names must match the states that RunBannerAnimation
 * defines, and the line numbers must match the order of the labels under the banner's second
 * child.
 */
#include "ui/RunBanners.h"

#include <algorithm>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SaturatingAdd.h"
#include "core/SlotHelpers.h"
#include "engine/anim/Animator.h"
#include "engine/base/Content.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/widgets/Widgets.h"

namespace {

constexpr Colour kBonusRoadColour{1.0f, 0.59f, 0.0f, 1.0f};
constexpr Colour kLoseColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Colour kWinColour{0.0f, 1.0f, 0.0f, 1.0f};

// A banner's text lines sit under its second child, in order.
engine::GameObject* BannerLine(engine::GameObject& banner, std::size_t line) {
    // Lines are reached by position, so index 1 needs at least two children. A banner built
    // otherwise gives null, and the callers then skip the line.
    if (banner.children().size() < 2) return nullptr;
    const auto& lines = banner.children()[1]->children();
    return line < lines.size() ? lines[line] : nullptr;
}

engine::Label* LineLabel(engine::GameObject& banner, std::size_t line) {
    engine::GameObject* object = BannerLine(banner, line);
    return object ? object->GetComponent<engine::Label>() : nullptr;
}

// A line's text in the language's title font; the colour, when given, is the first colour
// of the line's gradient.
void SetLine(engine::GameObject& banner, std::size_t line, const std::string& text, const Colour* colour = nullptr) {
    engine::Label* label = LineLabel(banner, line);
    if (!label) return;
    label->text = text;
    label->font = languages::LocalFont('A');
    if (colour) label->color = *colour;
}

void PlayState(engine::GameObject& banner, std::string_view state) {
    if (auto* animator = banner.GetComponent<engine::Animator>()) animator->Play(state);
}

} // namespace

// Sets bonusFirst without testing it, so every call adds the coins; whether the bonus is due has
// to be decided before calling.
void RunBanners::ShowBonusFirst() {
    engine::Params rewards(engine::content::Tuning("rewards"), "tuning.json: rewards");
    // Starts at 0, so a missing setting is logged and adds no coins, while the board and the box
    // are still given.
    int coins = 0;
    rewards.Read("firstGiveUpCoins", coins);
    if (!rewards.ok()) engine::log::Error("{}", rewards.error());
    totalCoin = SaturatingAdd(totalCoin, coins);
    SaveCoin();
    // Adds the board only when it is not owned yet, which keeps duplicates out of the saved list.
    if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
        listSkisUnlock.push_back(codeSkisReward);
        SaveListSkisUnlock();
    }
    bonusFirst = 1;
    // Coins, board and flag are all saved before the box opens, so closing the game at the box
    // loses none of them.
    SaveBonusWinFirst();
    slots::SetShown(bonusFirstBox, true);
    slots::FireTrigger(bonusFirstBox, "TriOpen");
}

void RunBanners::ShowMessageBonusRoad(TypeMessage typeMessage) {
    engine::GameObject* banner = panelTextEffectBonus;
    if (!banner) return;
    // An active banner last used for another kind is left alone; one last used for the bonus road
    // starts over from its first key.
    if (banner->activeSelf() && oldTypeMessage != TypeMessage::bonusRoad) return;
    banner->SetActive(true);
    SetLine(*banner, 0, languages::LocalText("playBonus"), &kBonusRoadColour);
    SetLine(*banner, 1, languages::LocalText("playRoad"), &kBonusRoadColour);
    PlayState(*banner, "TextEffectBonusRoadRun");
    oldTypeMessage = typeMessage;
}

void RunBanners::ShowMessageWinLose(TypeMessage typeMessage, const std::string& textTitle, int valueBonus) {
    engine::GameObject* banner = panelTextEffectWinLose;
    if (!banner) return;
    banner->SetActive(true);
    if (typeMessage == TypeMessage::lose) SetLine(*banner, 0, languages::LocalText("playYouLose"), &kLoseColour);
    else if (typeMessage == TypeMessage::win) SetLine(*banner, 0, languages::LocalText("playYouWin"), &kWinColour);
    else if (engine::Label* title = LineLabel(*banner, 0)) title->font = languages::LocalFont('A');

    // Needs both an amount of at least 1 and a title: 50 with a title gives a line starting "+50
    // ", while 0 or an empty title hides both lines.
    const bool paid = valueBonus >= 1 && !textTitle.empty();
    // Set on every call, because the same banner object is used again and could still show an
    // earlier bonus.
    for (std::size_t line : {1u, 2u})
        if (engine::GameObject* object = BannerLine(*banner, line)) object->SetActive(paid);
    if (paid) {
        SetLine(*banner, 1, textTitle);
        SetLine(*banner, 2, "+" + std::to_string(valueBonus) + " " + languages::LocalText("playCoins"));
    }
    PlayState(*banner, "TextEffectWinLoseRun");
}

std::shared_ptr<const engine::AnimatorController> RunBannerAnimation() {
    // Built on the first call and shared by all later ones, hence const.
    static const std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto key = [](float time, float scale, float opacity) {
            return engine::AnimatorKey{time, {}, {}, glm::vec3(scale, scale, 1), opacity};
        };
        auto c = std::make_shared<engine::AnimatorController>();
        c->name = "RunBanner";
        c->initial = "Shown";
        // A state's last key falls on its length and matches the state that follows, so nothing
        // jumps. The bonus road grows from 0.3 to 1.15 by 0.2 s, settles at 1 by 0.35 s, holds
        // until 1.8 s and fades out at 1.25 by 2.2 s, where "Done" stays invisible at 1.25. The
        // race's banner ends at scale 1, fully opaque, just as "Shown" holds it.
        c->states = {
            {"Shown", 0, false, "", {key(0, 1, 1)}},
            {"TextEffectBonusRoadRun", 2.2f, false, "Done",
             {key(0, 0.3f, 0), key(0.2f, 1.15f, 1), key(0.35f, 1, 1), key(1.8f, 1, 1), key(2.2f, 1.25f, 0)}},
            {"TextEffectWinLoseRun", 0.35f, false, "Shown", {key(0, 0.3f, 0), key(0.2f, 1.15f, 1), key(0.35f, 1, 1)}},
            {"Done", 0, false, "", {key(0, 1.25f, 0)}},
        };
        return c;
    }();
    return controller;
}
