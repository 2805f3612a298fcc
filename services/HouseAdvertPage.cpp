/*
 * Reads the advert cards from content and draws the one the provider asks for. MakeHouseAds gives
 * the provider only the cards' names; the page loads the same file itself in Awake and finds a
 * card by its name. The provider drives the page through Open, Tick and Close, and the close
 * button only reports back to it. The page makes itself the provider's view in Awake and withdraws
 * in OnDestroy, so that no pointer to a destroyed page is left there.
 */
#include "services/HouseAdvertPage.h"

#include <cmath>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/base/Content.h"
#include "engine/base/Log.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/widgets/Effects.h"
#include "engine/widgets/Widgets.h"

namespace {

constexpr std::string_view kCardsFile = "ads/houseads.json";

// A missing label is skipped. Font and text are set together because both depend on the language.
void Caption(engine::Label* label, const std::string& text, char fontList) {
    if (!label) return;
    label->font = languages::LocalFont(fontList);
    label->text = text;
}

} // namespace

std::string ReadHouseAdCards(std::vector<HouseAdCard>& cards) {
    std::string error;
    const std::optional<nlohmann::json> root =
        engine::content::ParseFile(engine::content::Folder() / kCardsFile, error);
    if (!root) return error;
    const std::string name(kCardsFile);
    if (!root->is_object() || !root->contains("cards") || !(*root)["cards"].is_array() || (*root)["cards"].empty())
        return name + ": cards: is missing, empty or not a list";
    // Cleared only once the file has proved to hold a list, so an earlier error leaves the
    // caller's cards alone; a bad entry further on keeps the ones read before it.
    cards.clear();
    for (const nlohmann::json& entry : (*root)["cards"]) {
        engine::Params p(entry, name + ": cards");
        HouseAdCard card;
        glm::vec3 top{1}, bottom{1};
        p.Read("name", card.name);
        p.Read("title", card.titleKey);
        p.Read("text", card.textKey);
        p.Read("icon", card.icon);
        p.Read("top", top);
        p.Read("bottom", bottom);
        // Unread fields are looked for only when the reads succeeded, so a failed read is reported
        // first.
        if (p.ok()) p.FailOnUnread();
        if (!p.ok()) return p.error();
        card.top = glm::vec4(top, 1);
        card.bottom = glm::vec4(bottom, 1);
        cards.push_back(std::move(card));
    }
    return {};
}

std::unique_ptr<engine::ads::HouseAds> MakeHouseAds(std::string& error) {
    std::vector<HouseAdCard> cards;
    error = ReadHouseAdCards(cards);
    if (!error.empty()) return nullptr;
    std::vector<std::string> names;
    for (const HouseAdCard& card : cards) names.push_back(card.name);
    return std::make_unique<engine::ads::HouseAds>(std::move(names), engine::ads::HouseAdTiming{});
}

engine::ads::HouseAds* HouseAdvertPage::Provider() const {
    // Null when the current provider is of another kind or there is none, so each caller tests the
    // result.
    return dynamic_cast<engine::ads::HouseAds*>(engine::ads::CurrentProvider());
}

void HouseAdvertPage::Awake() {
    // A failed read is only logged: the page carries on with the cards it got, and Open copes with
    // a name it cannot find.
    if (const std::string error = ReadHouseAdCards(cards_); !error.empty()) engine::log::Error("{}", error);
    if (engine::ads::HouseAds* provider = Provider()) provider->SetView(this);
    gameObject().SetActive(false);
}

void HouseAdvertPage::OnDestroy() {
    if (engine::ads::HouseAds* provider = Provider()) provider->SetView(nullptr);
}

std::span<const engine::NamedMethod> HouseAdvertPage::NamedMethods() const {
    // Static, because the returned span points into this array.
    static const engine::NamedMethod methods[] = {
        engine::Named<&HouseAdvertPage::ButtonCloseClick>("ButtonCloseClick"),
    };
    return methods;
}

void HouseAdvertPage::Open(const std::string& name, engine::ads::Format format) {
    // Set first, because the Tick at the end of Open reads it.
    format_ = format;
    engine::GameObject* self = &gameObject();
    const HouseAdCard* card = nullptr;
    // The search runs to the end, so the last of two cards with the same name wins. Without a
    // match the title, text, icon and gradient stay as they were.
    for (const HouseAdCard& entry : cards_)
        if (entry.name == name) card = &entry;
    if (card) {
        Caption(slots::ChildLabel(self, "Title"), languages::LocalText(card->titleKey), 'A');
        Caption(slots::ChildLabel(self, "Text"), languages::LocalText(card->textKey), 'B');
        if (engine::Image* icon = slots::ChildImage(self, "Icon")) icon->sprite = card->icon;
        if (engine::GameObject* back = self->FindDescendant("Card"))
            if (auto* gradient = back->GetComponent<engine::VertexGradient>()) {
                gradient->topColor = card->top;
                gradient->bottomColor = card->bottom;
            }
    }
    Caption(slots::ChildLabel(self, "Badge"), languages::LocalText("adBadge"), 'A');
    Caption(slots::ChildLabel(self, "CloseCaption"), languages::LocalText("otherClose"), 'A');
    slots::SetShown(self->FindDescendant("Progress"), format == engine::ads::Format::rewardedVideo);
    pulse_ = 0;
    self->SetActive(true);
    // Draws the first state at once: a video starts at 15 s with its close button shown, an
    // interstitial at 3 s without one.
    Tick(format == engine::ads::Format::rewardedVideo ? videoSeconds_ : 3, format == engine::ads::Format::rewardedVideo);
}

void HouseAdvertPage::Tick(double secondsLeft, bool closable) {
    engine::GameObject* self = &gameObject();
    // Rounded up, so 2.1 s reads as 3 and the count does not show 0 while time is left.
    const int whole = static_cast<int>(std::ceil(secondsLeft));
    const bool video = format_ == engine::ads::Format::rewardedVideo;
    std::string countdown;
    if (video) countdown = languages::TextWithCount("adRewardIn", whole);
    else if (!closable) countdown = languages::TextWithCount("adCloseIn", whole);
    Caption(slots::ChildLabel(self, "Countdown"), countdown, 'A');
    slots::SetShown(self->FindDescendant("ButtonClose"), closable);
    // With 6 of 15 s left the bar is at 1 - 6 / 15 = 0.6.
    if (engine::Image* bar = slots::ChildImage(self, "Progress"))
        bar->fillAmount = static_cast<float>(std::clamp(1.0 - secondsLeft / videoSeconds_, 0.0, 1.0));
}

void HouseAdvertPage::Update() {
    // The card's picture breathes while the advert runs.
    pulse_ += engine::Time().unscaledDeltaTime;
    // The scale swings between 0.92 and 1.08, one cycle in about 1.57 s (2 pi / 4).
    if (engine::GameObject* icon = gameObject().FindDescendant("Icon"))
        icon->SetLocalScale(glm::vec3(1.0f + 0.08f * std::sin(pulse_ * 4.0f)));
}

void HouseAdvertPage::Close() { gameObject().SetActive(false); }

void HouseAdvertPage::ButtonCloseClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // The page is not hidden here; that happens in Close.
    if (engine::ads::HouseAds* provider = Provider()) provider->CloseClicked();
}
