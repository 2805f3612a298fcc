#pragma once
// Small components used on several screens.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Label;
class Toggle;
}

// A label whose text is a localised text key, in the current language and its font list
// ("A" titles and buttons, "B" running text), set when the label starts.
// In a template: { "type": "LocalisedText", "key": "privacyNotice", "font": "B" }.
class LocalisedText : public engine::Component {
public:
    std::string key;
    char fontList = 'A';
    void Configure(engine::Params& params) override;
    void Start() override;
};

// The animated "Loading" of pages that wait: the word, then one, two, three dots and none,
// one step a second. CallStart begins it; "autoStart" begins it when the label starts.
class TextLoading : public engine::Component {
public:
    std::string baseText = "Loading";
    int dotCount = 0;
    bool autoStart = false;

    void Configure(engine::Params& params) override;
    void Start() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;
    void CallStart();
    void UpdateText();
};

// The debug read-out on its own label: the frame rate once a second (with checkFPS), and
// the text cut to its last 30 lines every 3 seconds. Publishes itself as textDebug.
class DebugController : public engine::Component {
public:
    static constexpr std::size_t kMaxLines = 30;
    engine::Label* textDebug = nullptr;
    bool checkFPS = true;

    void Configure(engine::Params& params) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;
    void ShowFPS();
    void ClearText();

private:
    float smoothDeltaTime_ = 0;
};

// Shows an object while the toggle on its own object is off and hides it while it is on, every
// frame (for example a note that goes away once its box is ticked).
// In a template: { "type": "PanelScript", "gameobject": "../Note" }, the path as FindByPath
// reads it from the component's object.
class PanelScript : public engine::Component {
public:
    engine::GameObject* gameobject = nullptr;
    engine::Toggle* mytoggle = nullptr;

    void Configure(engine::Params& params) override;
    void Start() override;
    void Update() override;
    // The same step, for a caller that destroys the toggle's screen.
    void Destroyable();

private:
    std::string path_;
};

// Plays the banner-text sound each time its object is shown.
class PlayAudioOnEnable : public engine::Component {
public:
    void OnEnable() override;
};
