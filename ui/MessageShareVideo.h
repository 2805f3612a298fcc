#pragma once
// The sharing dialog of a recorded video: its last frame as a thumbnail, a button that plays
// the video with the desktop's player and one that shows it in its folder; Back closes it.
// With no finished video it says so instead.
//
// Children by name: "Title", "Message" (labels), "Thumbnail" (an image of the sprite
// "record/thumbnail"), "ButtonPlay", "ButtonFolder", "ButtonBack" each with a "Caption" label.
#include <span>

#include "engine/scene/Component.h"

class MessageShareVideo : public engine::Component {
public:
    static constexpr const char* kThumbnailSprite = "record/thumbnail";
    // Adds the thumbnail's sprite (the picture the recorder fills) before any screen is built.
    static void AddThumbnailSprite();

    std::span<const engine::NamedMethod> NamedMethods() const override;

    void Open();
    void ButtonPlayClick();
    void ButtonFolderClick();
    void ButtonBackClick();
};
