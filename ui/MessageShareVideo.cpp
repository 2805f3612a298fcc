/*
 * Runs the dialog for a recorded video, from opening it to following the upload. Open asks the
 * recording layer whether a finished video exists, shows either the video's controls or a message,
 * and resets the upload caption. The recorder fills one shared bitmap that also backs the
 * thumbnail sprite, so AddThumbnailSprite has to run before a screen uses that sprite. ShowUpload
 * reads the recorder's state from Open, from Update and after an upload press, and touches the
 * button when the caption has to change.
 */
#include "ui/MessageShareVideo.h"

#include "core/SlotHelpers.h"
#include "engine/record/Recording.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Bitmap.h"
#include "engine/widgets/Graphics.h"
#include "engine/widgets/Selectables.h"
#include "engine/widgets/Sprites.h"
#include "services/Recorder.h"
#include "ui/DialogBox.h"
#include "ui/PageMainGameParts.h"

namespace {

void CaptionOf(engine::GameObject& root, const char* button, const char* key) {
    if (engine::GameObject* found = root.FindDescendant(button))
        dialogs::SetCaption(slots::ChildLabel(found, "Caption"), key, 'A');
}


std::shared_ptr<engine::Bitmap>& Thumbnail() {
    // Created on the first call and shared from then on, so the sprite and the recorder hold the
    // same bitmap. It starts as a 1 × 1 picture, which gives the sprite something to refer to
    // before a video exists.
    static std::shared_ptr<engine::Bitmap> thumbnail = std::make_shared<engine::Bitmap>(1, 1, engine::Bitmap::Format::Rgba8);
    return thumbnail;
}

} // namespace

void MessageShareVideo::AddThumbnailSprite() { engine::Sprites().Add(kThumbnailSprite, {Thumbnail()}); }

std::span<const engine::NamedMethod> MessageShareVideo::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&MessageShareVideo::ButtonPlayClick>("ButtonPlayClick"),
        engine::Named<&MessageShareVideo::ButtonFolderClick>("ButtonFolderClick"),
        engine::Named<&MessageShareVideo::ButtonUploadClick>("ButtonUploadClick"),
        engine::Named<&MessageShareVideo::ButtonBackClick>("ButtonBackClick"),
    };
    return methods;
}

void MessageShareVideo::Open() {
    engine::GameObject& root = gameObject();
    const bool haveVideo = !engine::record::Current().LastVideo().empty();
    Recorder& recorder = Recorder::Instance();
    // The recorder must have the bitmap before TakeThumbnail is asked to fill it.
    recorder.SetThumbnail(Thumbnail());
    // The sprite takes the picture's new size.
    if (haveVideo && recorder.TakeThumbnail()) AddThumbnailSprite();
    slots::SetShown(root.FindDescendant("Thumbnail"), haveVideo);
    slots::SetShown(root.FindDescendant("ButtonPlay"), haveVideo);
    slots::SetShown(root.FindDescendant("ButtonFolder"), haveVideo);
    slots::SetShown(root.FindDescendant("ButtonUpload"), haveVideo);
    slots::SetShown(root.FindDescendant("Message"), !haveVideo);
    dialogs::SetCaption(slots::ChildLabel(&root, "Title"), "menuTitleVideo", 'A');
    dialogs::SetCaption(slots::ChildLabel(&root, "Message"), "menuNoVideo", 'B');
    CaptionOf(root, "ButtonPlay", "menuPlayVideo");
    CaptionOf(root, "ButtonFolder", "menuShowFolder");
    CaptionOf(root, "ButtonBack", "otherBack");
    // An empty string matches no caption key, so the ShowUpload call below rewrites the caption
    // even if the upload state is the same as at the last opening.
    uploadShown_.clear();
    ShowUpload();
    root.SetActive(true);
}

void MessageShareVideo::Update() { ShowUpload(); }

void MessageShareVideo::ShowUpload() {
    engine::GameObject* button = gameObject().FindDescendant("ButtonUpload");
    if (!button) return;
    using Upload = Recorder::Upload;
    const Recorder& recorder = Recorder::Instance();
    const Upload state = recorder.UploadState();
    const char* key = state == Upload::sending ? "menuUploading"
                      : state == Upload::failed ? "menuUploadFailed"
                      : state == Upload::done   ? "menuUploaded"
                                                : "menuUploadVideo";
    // The cast drops the fraction: a progress of 0.429 gives " 42%", and 100% does not appear
    // before the progress reaches 1.
    const std::string percent =
        state == Upload::sending ? " " + std::to_string(static_cast<int>(recorder.UploadProgress() * 100)) + "%" : "";
    // Update comes here every frame; the label and button are rewritten when the key or the whole
    // percentage differs, as from "menuUploading 42%" to "menuUploading 43%".
    if (uploadShown_ == key + percent) return;
    uploadShown_ = key + percent;
    engine::Label* caption = slots::ChildLabel(button, "Caption");
    dialogs::SetCaption(caption, key, 'A');
    if (caption) caption->text += percent;
    // No second upload can be started while one is being sent or after it is done; a failed one
    // can be pressed again.
    if (auto* press = button->GetComponent<engine::Button>()) press->interactable = state == Upload::none || state == Upload::failed;
}

void MessageShareVideo::ButtonPlayClick() {
    page_parts::ButtonSound();
    Recorder::Instance().PlayRecord();
}

void MessageShareVideo::ButtonFolderClick() {
    page_parts::ButtonSound();
    engine::record::Current().ShowFolder();
}

void MessageShareVideo::ButtonUploadClick() {
    page_parts::ButtonSound();
    Recorder::Instance().UploadRecord();
    ShowUpload();
}

void MessageShareVideo::ButtonBackClick() {
    page_parts::ButtonSound();
    gameObject().SetActive(false);
}
