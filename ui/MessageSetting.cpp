/*
 * Shows the settings and writes the player's changes back to the fields in Modules, which hold the
 * values themselves. StartShowMessage writes the captions and then calls ShowValues, which reads
 * those fields. Most setting buttons change a field, apply it where needed and finish with Keep,
 * which saves and redraws. question_ holds the confirmation that is open, if there is one, and
 * decides what Yes, No and the close button do.
 */
#include "ui/MessageSetting.h"

#include <cmath>
#include <utility>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "core/PrivacyPolicy.h"
#include "core/SlotHelpers.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "flow/ConsentScreens.h"
#include "flow/SceneFlow.h"
#include "services/CallNotifications.h"
#include "ui/ControlsPanel.h"
#include "ui/DialogBox.h"

// Repeated presses go 0, 2, 1, 0, which EffectLevelKey names high, low, medium, high. An
// unexpected value is treated like 0 and goes to 2.
int NextEffectLevel(int reducedEffect) {
    if (reducedEffect == 2) return 1;
    if (reducedEffect == 1) return 0;
    return 2;
}

// Values other than 1 and 2 read as high, in step with NextEffectLevel, which treats them as 0.
std::string_view EffectLevelKey(int reducedEffect) {
    if (reducedEffect == 2) return "menuLow";
    if (reducedEffect == 1) return "menuMedium";
    return "menuHigh";
}

// Turns the slider's fraction into whole hundredths, with exact halves going to the even
// neighbour: 0.375 gives 38, and 0.125 gives 12 rather than 13. The value is not clamped here, so
// the range is the slider's to keep.
int SensitivityFromSlider(float value) {
    // In double, so the product keeps the slider's own value (0.375 gives exactly 37.5).
    const double scaled = static_cast<double>(value) * 100.0;
    double nearest = std::round(scaled);  // halves away from zero, so a half that lands odd
    // For 0.125, scaled is 12.5 and nearest is 13, which is odd, so 1 is taken off. copysign makes
    // the step go towards zero for negative values too: -12.5 rounds to -13 and comes back to -12.
    if (std::fabs(scaled - std::trunc(scaled)) == 0.5 && std::fmod(nearest, 2.0) != 0)
        nearest -= std::copysign(1.0, scaled);  // goes back to the even neighbour
    return static_cast<int>(nearest);
}

namespace {

// Takes the finished text, where dialogs::SetCaption takes a text key; the language's short name
// is not looked up by key.
void SetText(engine::Label* label, std::string text) {
    if (!label) return;
    label->text = std::move(text);
    label->font = languages::LocalFont('A');
}



// Anything but 1 reads as off, in step with Flip, which turns anything but 1 into 1.
std::string_view OnOffKey(int value) { return value == 1 ? "menuOn" : "menuOff"; }

} // namespace

void MessageSetting::Awake() { Bind(); }

void MessageSetting::Bind() {
    // Awake, StartShowMessage and ShowValues all come here, so the dialog can be filled before it
    // has first woken. The flag is set before the work, so a call that returns here meanwhile does
    // nothing.
    if (bound_) return;
    bound_ = true;
    // Pairs the address of each field with the name of its object, so one loop can fill them all.
    // A new label needs its field and a row here.
    const std::pair<engine::Label**, const char*> labels[] = {
        {&textTitle, "TextTitle"},
        {&textLanguage, "TextLanguage"},
        {&textBGMusic, "TextBGMusic"},
        {&textAGMusic, "TextAGMusic"},
        {&textLevelEffect, "TextLevelEffect"},
        {&textSkyEffect, "TextSkyEffect"},
        {&textSensitivity, "TextSensitivity"},
        {&textCompetitor, "TextCompetitor"},
        {&textLocation, "TextLocation"},
        {&textCurvedWorld, "TextCurvedWorld"},
        {&textReducedMotion, "TextReducedMotion"},
        {&textSafeColours, "TextSafeColours"},
        {&textReminders, "TextReminders"},
        {&textAdverts, "TextAdverts"},
        {&textControls, "TextControls"},
        {&textButtonPrivacyPolicy, "TextButtonPrivacyPolicy"},
        {&textButtonWithdrawConsent, "TextButtonWithdrawConsent"},
        {&textButtonQuitGame, "TextButtonQuitGame"},
        {&textConfirmQuestion, "TextConfirmQuestion"},
        {&textConfirmYes, "TextConfirmYes"},
        {&textConfirmNo, "TextConfirmNo"},
        {&valueLanguage, "ValueLanguage"},
        {&valueVolumeBG, "ValueVolumeBG"},
        {&valueVolumeAT, "ValueVolumeAT"},
        {&valueReducedEffect, "ValueReducedEffect"},
        {&valueSkyEffect, "ValueSkyEffect"},
        {&valueCountryEnemy, "ValueCountryEnemy"},
        {&valueLocation, "ValueLocation"},
        {&valueCurvedWorld, "ValueCurvedWorld"},
        {&valueReducedMotion, "ValueReducedMotion"},
        {&valueSafeColours, "ValueSafeColours"},
        {&valueReminders, "ValueReminders"},
        {&valueAdverts, "ValueAdverts"},
        {&valueControls, "ValueControls"},
    };
    for (const auto& [field, name] : labels) {
        engine::GameObject* o = gameObject().FindDescendant(name);
        // A field that was set beforehand is kept, and the warning comes only if it is still null
        // after the search.
        if (o && !*field) *field = o->GetComponent<engine::Label>();
        if (!*field) engine::log::Warn("settings '{}': no label \"{}\"", gameObject().name(), name);
    }
    if (!confirm) confirm = gameObject().FindDescendant("Confirm");
    if (!confirm) engine::log::Warn("settings '{}': no \"Confirm\" panel", gameObject().name());
    if (engine::GameObject* o = gameObject().FindDescendant("Controls"); o && !controls) controls = o->GetComponent<ControlsPanel>();
    if (!controls) engine::log::Warn("settings '{}': no \"Controls\" panel", gameObject().name());
    if (engine::GameObject* o = gameObject().FindDescendant("SliderSensitivity"); o && !sliderSensitivity)
        sliderSensitivity = o->GetComponent<engine::Slider>();
    if (sliderSensitivity) sliderSensitivity->onValueChanged = [this](float value) { SliderSensitivity(value); };
    // A language change repeats the whole labelling, so captions, values and an open question
    // change together.
    relabel_ = languages::OnLanguageChanged([this] { StartShowMessage(); });
}

std::span<const engine::NamedMethod> MessageSetting::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&MessageSetting::StartShowMessage>("StartShowMessage"),
        engine::Named<&MessageSetting::ButtonLanguageClick>("ButtonLanguageClick"),
        engine::Named<&MessageSetting::ButtonVolumeBGClick>("ButtonVolumeBGClick"),
        engine::Named<&MessageSetting::ButtonVolumeATClick>("ButtonVolumeATClick"),
        engine::Named<&MessageSetting::ButtonReducedEffects>("ButtonReducedEffects"),
        engine::Named<&MessageSetting::ButtonCountryEnemy>("ButtonCountryEnemy"),
        engine::Named<&MessageSetting::ButtonAllowLocation>("ButtonAllowLocation"),
        engine::Named<&MessageSetting::ButtonCurvedWorld>("ButtonCurvedWorld"),
        engine::Named<&MessageSetting::ButtonReducedMotion>("ButtonReducedMotion"),
        engine::Named<&MessageSetting::ButtonSafeColours>("ButtonSafeColours"),
        engine::Named<&MessageSetting::ButtonReminders>("ButtonReminders"),
        engine::Named<&MessageSetting::ButtonAdverts>("ButtonAdverts"),
        engine::Named<&MessageSetting::ButtonControls>("ButtonControls"),
        engine::Named<&MessageSetting::ButtonPrivacyPolicy>("ButtonPrivacyPolicy"),
        engine::Named<&MessageSetting::ButtonWithdrawConsent>("ButtonWithdrawConsent"),
        engine::Named<&MessageSetting::ButtonQuitGame>("ButtonQuitGame"),
        engine::Named<&MessageSetting::ButtonConfirmYes>("ButtonConfirmYes"),
        engine::Named<&MessageSetting::ButtonConfirmNo>("ButtonConfirmNo"),
        engine::Named<&MessageSetting::ButtonCloseMessage>("ButtonCloseMessage"),
    };
    return methods;
}

void MessageSetting::StartShowMessage() {
    Bind();
    dialogs::SetCaption(textTitle, "menuSetting");
    dialogs::SetCaption(textLanguage, "menuLanguage");
    dialogs::SetCaption(textBGMusic, "menuBGMusic");
    dialogs::SetCaption(textAGMusic, "menuActionSound");
    dialogs::SetCaption(textLevelEffect, "menuLevelEffect");
    dialogs::SetCaption(textSkyEffect, "menuSkyEffect");
    dialogs::SetCaption(textSensitivity, "menuSensitivity");
    dialogs::SetCaption(textCompetitor, "menuCompititor");
    dialogs::SetCaption(textLocation, "menuLocation");
    dialogs::SetCaption(textCurvedWorld, "menuCurvedWorld");
    dialogs::SetCaption(textReducedMotion, "menuReducedMotion");
    dialogs::SetCaption(textSafeColours, "menuSafeColours");
    dialogs::SetCaption(textReminders, "menuReminders");
    dialogs::SetCaption(textAdverts, "menuAdverts");
    dialogs::SetCaption(textControls, "menuControls");
    // This value is a fixed caption rather than a setting, so it is written here and not in
    // ShowValues.
    dialogs::SetCaption(valueControls, "menuChangeKeys");
    if (controls && controls->gameObject().activeSelf()) controls->Relabel();
    dialogs::SetCaption(textButtonPrivacyPolicy, "menuPrivacyPolicy");
    dialogs::SetCaption(textButtonWithdrawConsent, "menuWithdrawConsent");
    dialogs::SetCaption(textButtonQuitGame, "menuQuitGame");
    dialogs::SetCaption(textConfirmYes, "menuYes");
    dialogs::SetCaption(textConfirmNo, "menuNo");
    // Hides a panel that the template left active; with a question open the next line shows it
    // instead.
    if (question_ == Question::None && confirm) confirm->SetActive(false);
    if (question_ != Question::None) Ask(question_);  // a language change relabels the open question
    ShowValues();
}

void MessageSetting::ShowValues() {
    Bind();
    const int language = Modules::indexLanguage;
    // An index outside the table leaves the label as it was instead of reading past the table's
    // end.
    if (language >= 0 && language < static_cast<int>(languages::kCount))
        SetText(valueLanguage, std::string(languages::listLangShort[static_cast<std::size_t>(language)]));
    dialogs::SetCaption(valueVolumeBG, OnOffKey(Modules::volumeBackground));
    dialogs::SetCaption(valueVolumeAT, OnOffKey(Modules::volumeAction));
    dialogs::SetCaption(valueReducedEffect, EffectLevelKey(Modules::reducedEffect));
    dialogs::SetCaption(valueSkyEffect, OnOffKey(Modules::skyEffect));
    dialogs::SetCaption(valueCountryEnemy, Modules::countryEnemy == 1 ? "menuCountry" : "menuFriend");
    dialogs::SetCaption(valueLocation, OnOffKey(Modules::allowLocation));
    dialogs::SetCaption(valueCurvedWorld, OnOffKey(Modules::curvedWorld));
    dialogs::SetCaption(valueReducedMotion, OnOffKey(Modules::reducedMotion));
    dialogs::SetCaption(valueSafeColours, OnOffKey(Modules::safeColours));
    dialogs::SetCaption(valueReminders, OnOffKey(Modules::remindersOn));
    dialogs::SetCaption(valueAdverts, OnOffKey(Modules::adsEnabled));
    // The inverse of SensitivityFromSlider: 38 is shown as 0.38, and its rounding brings 0.38 back
    // to 38 despite the float's small error.
    if (sliderSensitivity) sliderSensitivity->SetValue(static_cast<float>(Modules::valueSensitivity) / 100.0f, false);
}

void MessageSetting::ButtonLanguageClick() {
    dialogs::PlayButtonSound();
    engine::GameObject* list = Modules::listLanguageBox;
    if (!list) {
        engine::log::Warn("settings: no language dialog to open");
        return;
    }
    dialogs::OpenDialog(list);
    // Called by name, so this code needs no knowledge of the list's class. If the name is not
    // found the dialog is already open and stays so, with an error in the log.
    if (!slots::CallOn(list, "StartShowMessage"))
        engine::log::Error("settings: the language dialog '{}' lists no StartShowMessage", list->name());
}

// Changes the field in memory only: 1 becomes 0 and anything else becomes 1. The caller must apply
// the change and then call Keep, or it is neither saved nor shown.
void MessageSetting::Flip(int& setting) {
    dialogs::PlayButtonSound();  // before the change: turning the game sounds off still clicks
    setting = setting == 1 ? 0 : 1;
}

// The common end of a settings press. It has to come after the field has its new value, because
// both the save and the redraw work from the fields.
void MessageSetting::Keep() {
    Modules::SaveSettingValue();
    ShowValues();
}

void MessageSetting::ButtonVolumeBGClick() {
    Flip(Modules::volumeBackground);
    // Restarting the music applies the new volume.
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, dialogs::MainCamera(*this));
    Keep();
}

void MessageSetting::ButtonVolumeATClick() {
    Flip(Modules::volumeAction);
    Keep();
}

void MessageSetting::ButtonReducedEffects() {
    dialogs::PlayButtonSound();
    Modules::reducedEffect = NextEffectLevel(Modules::reducedEffect);
    // Takes no argument, so the new level must already be in the field when this is called.
    Modules::UpdateReducedEffect();
    Keep();
}

// Runs on each change of the slider, so it makes no click and saves directly instead of through
// Keep. Keep would call ShowValues, which sets the slider again from the rounded value while the
// player is still moving it.
void MessageSetting::SliderSensitivity(float value) {
    Modules::valueSensitivity = SensitivityFromSlider(value);
    Modules::UpdateValueSensitivity();
    Modules::SaveSettingValue();
}

// Does not use Flip, because the test differs: any value but 0 becomes 0 here, so 2 gives 0 where
// Flip would give 1. ShowValues names 1 as country and the rest as friend.
void MessageSetting::ButtonCountryEnemy() {
    dialogs::PlayButtonSound();
    // Takes effect at the next score-board load.
    Modules::countryEnemy = Modules::countryEnemy != 0 ? 0 : 1;
    Keep();
}

void MessageSetting::ButtonAllowLocation() {
    // Read when the country is looked for, at the next start.
    Flip(Modules::allowLocation);
    Keep();
}

void MessageSetting::ButtonCurvedWorld() {
    // The renderer reads the setting every frame, so the bend follows at once.
    Flip(Modules::curvedWorld);
    Keep();
}

void MessageSetting::ButtonReducedMotion() {
    // Read where each motion plays (the camera, the crash flash, speed lines, dialogs).
    Flip(Modules::reducedMotion);
    Keep();
}

void MessageSetting::ButtonSafeColours() {
    Flip(Modules::safeColours);
    // Called after Flip, since it is given no value and has to find the new one in the field.
    Modules::UpdateSafeColours();
    Keep();
}

void MessageSetting::ButtonReminders() {
    // Flipped before the call below, because the same Start serves both directions and depends on
    // the new value.
    Flip(Modules::remindersOn);
    // Off cancels the reminder at once; on schedules the next one.
    CallNotifications::FromTuning().Start();
    Keep();
}

void MessageSetting::ButtonAdverts() {
    // Off: no interstitial loads or shows from now on; rewarded videos stay the player's choice.
    Flip(Modules::adsEnabled);
    Keep();
}

void MessageSetting::ButtonControls() {
    // Without the panel the press does nothing at all, not even the click.
    if (!controls) return;
    dialogs::PlayButtonSound();
    controls->Open();
}

void MessageSetting::ButtonPrivacyPolicy() {
    dialogs::PlayButtonSound();
    engine::device::OpenAddress(PrivacyPolicyAddress());
}

void MessageSetting::ButtonWithdrawConsent() {
    dialogs::PlayButtonSound();
    // Nothing is withdrawn yet; this only opens the question, and ButtonConfirmYes does the work.
    Ask(Question::WithdrawConsent);
}

void MessageSetting::ButtonQuitGame() {
    dialogs::PlayButtonSound();
    Ask(Question::QuitGame);
}

// Opens a question, or relabels the one already open when StartShowMessage calls it again. Asking
// while another question is open replaces that one. Every value but QuitGame gets the withdrawal
// text, so None must not be passed.
void MessageSetting::Ask(Question question) {
    question_ = question;
    dialogs::SetCaption(textConfirmQuestion, question == Question::QuitGame ? "menuQuitAsk" : "menuWithdrawAsk");
    if (confirm) confirm->SetActive(true);
}

void MessageSetting::ButtonConfirmYes() {
    // Reads and clears the question in one step, before acting on it, so a second press finds None
    // and the action cannot run twice.
    const Question answered = std::exchange(question_, Question::None);
    if (answered == Question::None) return;
    dialogs::PlayButtonSound();
    if (confirm) confirm->SetActive(false);
    if (answered == Question::QuitGame) {
        engine::device::Quit();
        return;
    }
    // Whatever is neither None nor QuitGame ends up here, so a further Question value needs a
    // branch of its own above.
    consent::Withdraw(scene_flow::kWithdrawn);
}

void MessageSetting::ButtonConfirmNo() {
    // With no question open there is nothing to refuse, so the press passes without a sound.
    if (question_ == Question::None) return;
    dialogs::PlayButtonSound();
    question_ = Question::None;
    if (confirm) confirm->SetActive(false);
}

void MessageSetting::ButtonCloseMessage() {
    // Each press takes away one layer, the topmost first: the question, then the controls panel,
    // then the dialog. With a question open over the controls panel, three presses are needed to
    // close the settings. ButtonConfirmNo plays the click itself, so none is played here.
    if (question_ != Question::None) {
        ButtonConfirmNo();
        return;
    }
    if (controls && controls->gameObject().activeSelf()) {
        controls->ButtonControlsClose();
        return;
    }
    // A press during the closing clip is ignored, so the sound and the closing do not start again.
    if (dialogs::IsClosing(gameObject())) return;
    dialogs::PlayButtonSound();
    dialogs::CloseDialog(&gameObject());
}
