#pragma once
// The button click for screens without the main page's sound pool (the consent screen): at
// its start it gives every button below its object the click of the sound slot "audioButton",
// played before the button acts, while game sounds are on. The click plays on a source of its
// own kept across scenes, so a button that moves on to the next scene is still heard.
//
//   { "type": "ButtonSounds" }   on the screen's root
#include "engine/scene/Component.h"

class ButtonSounds : public engine::Component {
public:
    void Start() override;

    // The click, on the source kept across scenes.
    static void PlayClick(engine::Scene& scene);
};
