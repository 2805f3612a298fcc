#pragma once
// The settings dialog: language, music, game sounds, effects level, sensitivity, opponent
// source, country from the location, curved world, reduced motion, colour-safe hazards, reminders, adverts and the run's
// keys (its rows scroll). Each control applies its setting at once and saves the settings;
// the labels follow the current language, also when it changes while the dialog is open.
// The back key closes it (a DialogBackKey on the root names ButtonCloseMessage).
// Withdrawing the privacy consent and quitting the game ask first, in the dialog's "Confirm"
// panel; the back key or No there only closes the question.
//
// In a template, on the dialog root: { "type": "MessageSetting" }, with descendant Labels
// named after the fields below ("TextTitle", "ValueLanguage", ...) and a Slider named
// "SliderSensitivity", and a child "Confirm" holding "TextConfirmQuestion" and the buttons
// "ButtonConfirmYes" / "ButtonConfirmNo". The language dialog is the game state's listLanguageBox.
#include <string_view>

#include "core/Languages.h"
#include "engine/scene/Component.h"

class ControlsPanel;

namespace engine {
class GameObject;
class Label;
class Slider;
} // namespace engine

// The effects level after a press: Low (2) → Medium (1) → High (0) → Low.
int NextEffectLevel(int reducedEffect);
// The text key that names an effects level: 2 Low, 1 Medium, anything else High.
std::string_view EffectLevelKey(int reducedEffect);
// The saved sensitivity of a slider position: value × 100 to the nearest integer, halves to
// the even one (0.125 → 12, 0.375 → 38).
int SensitivityFromSlider(float value);

class MessageSetting : public engine::Component {
public:
    // Captions.
    engine::Label* textTitle = nullptr;
    engine::Label* textLanguage = nullptr;
    engine::Label* textBGMusic = nullptr;
    engine::Label* textAGMusic = nullptr;
    engine::Label* textLevelEffect = nullptr;
    engine::Label* textSkyEffect = nullptr;
    engine::Label* textSensitivity = nullptr;
    engine::Label* textCompetitor = nullptr;
    engine::Label* textLocation = nullptr;
    engine::Label* textCurvedWorld = nullptr;
    engine::Label* textReducedMotion = nullptr;
    engine::Label* textSafeColours = nullptr;
    engine::Label* textReminders = nullptr;
    engine::Label* textAdverts = nullptr;
    engine::Label* textControls = nullptr;
    engine::Label* textButtonPrivacyPolicy = nullptr;
    engine::Label* textButtonWithdrawConsent = nullptr;
    engine::Label* textButtonQuitGame = nullptr;
    engine::Label* textConfirmQuestion = nullptr;
    engine::Label* textConfirmYes = nullptr;
    engine::Label* textConfirmNo = nullptr;
    // Values.
    engine::Label* valueLanguage = nullptr;
    engine::Label* valueVolumeBG = nullptr;
    engine::Label* valueVolumeAT = nullptr;
    engine::Label* valueReducedEffect = nullptr;
    engine::Label* valueSkyEffect = nullptr;
    engine::Label* valueCountryEnemy = nullptr;
    engine::Label* valueLocation = nullptr;
    engine::Label* valueCurvedWorld = nullptr;
    engine::Label* valueReducedMotion = nullptr;
    engine::Label* valueSafeColours = nullptr;
    engine::Label* valueReminders = nullptr;
    engine::Label* valueAdverts = nullptr;
    engine::Label* valueControls = nullptr;
    engine::Slider* sliderSensitivity = nullptr;
    engine::GameObject* confirm = nullptr;
    ControlsPanel* controls = nullptr;

    void Awake() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Labels every row with the current language and values; the main page calls it before
    // it opens the dialog.
    void StartShowMessage();
    void ButtonLanguageClick();
    void ButtonVolumeBGClick();
    void ButtonVolumeATClick();
    void ButtonReducedEffects();
    // On every change of the slider.
    void SliderSensitivity(float value);
    void ButtonCountryEnemy();
    // Lets the game ask the device for its position (the country board's country); off by default.
    void ButtonAllowLocation();
    void ButtonCurvedWorld();
    void ButtonReducedMotion();
    void ButtonSafeColours();
    // Reminder notifications on or off; off cancels the one scheduled.
    void ButtonReminders();
    void ButtonAdverts();
    // Opens the controls panel (the child "Controls", a ControlsPanel).
    void ButtonControls();
    void ButtonPrivacyPolicy();
    // Each asks first; Yes withdraws (the withdrawal screen follows) or quits.
    void ButtonWithdrawConsent();
    void ButtonQuitGame();
    void ButtonConfirmYes();
    void ButtonConfirmNo();
    // Closes the question or the controls panel when one is open, else the dialog.
    void ButtonCloseMessage();

    // What the open question would do; None while none is open.
    enum class Question { None, WithdrawConsent, QuitGame };
    Question question() const { return question_; }

private:
    // Finds the labels and the slider; the main page prepares the dialog before it first shows.
    void Bind();
    void ShowValues();
    void Ask(Question question);
    // A two-way setting's press: the click, then 1 <-> 0.
    static void Flip(int& setting);
    // Saves the settings and shows the new values.
    void Keep();
    bool bound_ = false;
    Question question_ = Question::None;
    languages::RelabelHook relabel_;
};
