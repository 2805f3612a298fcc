#pragma once
// What every dialog shares: the button sound, opening and closing on the animation triggers
// "TriOpen" and "TriClose", and calls by name to components of other screens.
//
// A dialog's root carries an Animator with the "DialogOpenClose" controller and a
// DeactiveMessageBox, so its closing clip hides it at its end:
//
//   { "type": "Animator", "controller": "DialogOpenClose", "unscaledTime": true,
//     "onEnter": [["Opening", "PlayAudioShow"], ["Closed", "DeactiveBox"]] },
//   { "type": "DeactiveMessageBox" }
#include <span>
#include <string_view>

#include "engine/scene/Component.h"

namespace engine {
class Label;
}

namespace dialogs {

// The click every button plays before it acts.
void PlayButtonSound();
// Shows a dialog and starts its opening clip. Nothing for an empty slot.
void OpenDialog(engine::GameObject* dialog);
// Starts a dialog's closing clip, which hides it at its end.
void CloseDialog(engine::GameObject* dialog);
// The dialog's closing has been asked for or is playing: it takes no more commands.
bool IsClosing(const engine::GameObject& dialog);
// A caption in the current language: the text of `key` in the language's font list 'A'
// (titles and buttons) or 'B' (running text). Nothing for a missing label.
void SetCaption(engine::Label* label, std::string_view key, char fontList = 'A');
// Writes a number into a label, when there is one.
void SetNumber(engine::Label* label, long long value);
// The Label of the descendant of root named `name`; nullptr when either is missing.
engine::Label* LabelOf(const engine::GameObject& root, std::string_view name);
// The scene's object tagged "MainCamera", which holds the main page; nullptr when none.
engine::GameObject* MainCamera(const engine::Component& from);
// Freezes the run (time scale 0) or lets it go on (1); while it is frozen the music on the
// main camera plays at a quarter of its level.
void SetPaused(const engine::Component& from, bool paused);
inline constexpr float kPausedMusicLevel = 0.25f;
// Enables a dialog's share-video button (its ButtonStatus) while the recorder has a video to
// share, and greys it out otherwise.
void ShowShareVideo(engine::GameObject* button);

} // namespace dialogs

// Hides its own object at the end of the closing clip, and plays the dialog-shown sound
// when the opening starts (both called by the dialog's Animator).
class DeactiveMessageBox : public engine::Component {
public:
    std::span<const engine::NamedMethod> NamedMethods() const override;
    void DeactiveBox();
    void PlayAudioShow();
};
