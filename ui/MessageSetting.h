#pragma once
// The settings dialog: language, music, game sounds, effects level, sensitivity, opponent
// source and curved world. Each control applies its setting at once and saves the settings;
// the labels follow the current language, also when it changes while the dialog is open.
// The back key closes it (a DialogBackKey on the root names ButtonCloseMessage).
//
// In a template, on the dialog root: { "type": "MessageSetting" }, with descendant Labels
// named after the fields below ("TextTitle", "ValueLanguage", ...) and a Slider named
// "SliderSensitivity". The language dialog is the game state's listLanguageBox.
#include <string_view>

#include "core/Languages.h"
#include "engine/scene/Component.h"

namespace engine {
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
    engine::Label* textCurvedWorld = nullptr;
    engine::Label* textButtonPrivacyPolicy = nullptr;
    engine::Label* textButtonQuitGame = nullptr;
    // Values.
    engine::Label* valueLanguage = nullptr;
    engine::Label* valueVolumeBG = nullptr;
    engine::Label* valueVolumeAT = nullptr;
    engine::Label* valueReducedEffect = nullptr;
    engine::Label* valueSkyEffect = nullptr;
    engine::Label* valueCountryEnemy = nullptr;
    engine::Label* valueCurvedWorld = nullptr;
    engine::Slider* sliderSensitivity = nullptr;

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
    void ButtonCurvedWorld();
    void ButtonPrivacyPolicy();
    void ButtonQuitGame();
    void ButtonCloseMessage();

private:
    // Finds the labels and the slider; the main page prepares the dialog before it first shows.
    void Bind();
    void ShowValues();
    bool bound_ = false;
    languages::RelabelHook relabel_;
};
