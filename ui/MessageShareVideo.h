#pragma once
// The sharing dialog of a recorded video: its last frame as a thumbnail, a button that plays
// the video with the desktop's player, one that shows it in its folder and one that uploads
// it to our score server (its caption follows the upload: the share sent so far, a failure
// to retry, done); Back closes it. With no finished video it says so instead.
//
// Children by name: "Title", "Message" (labels), "Thumbnail" (an image of the sprite
// "record/thumbnail"), "ButtonPlay", "ButtonFolder", "ButtonUpload", "ButtonBack" each with a
// "Caption" label.
#include <string>
#include <span>

#include "engine/scene/Component.h"

class MessageShareVideo : public engine::Component {
public:
    static constexpr const char* kThumbnailSprite = "record/thumbnail";
    // Adds the thumbnail's sprite (the picture the recorder fills) before any screen is built.
    static void AddThumbnailSprite();

    std::span<const engine::NamedMethod> NamedMethods() const override;

    void Open();
    void Update() override;
    void ButtonPlayClick();
    void ButtonFolderClick();
    void ButtonUploadClick();
    void ButtonBackClick();

private:
    void ShowUpload();
    std::string uploadShown_;  // the upload caption's state as last written
};
