#pragma once
// The social dialogs: the share, invitation and rating offers (a title, a note, an action
// button and a close button each), and the log-in dialog (choose a known account or create
// one). They act through the social-network controller, the game state's facebookController.
//
// Children by name: "Title", "Note", "ButtonCaption" (labels written when the dialog is
// shown); buttons call ButtonActionClick and ButtonCloseClick. The invitation and log-in
// dialogs have rows "Row0".."Row3" (each with a label "Name"; invitation rows are Toggles,
// chosen at first) and a label "Empty" shown when there is no row.
#include <span>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/social/Social.h"

class SocialOfferDialog : public engine::Component {
public:
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Writes the captions in the current language.
    void StartShowMessage();
    void ButtonActionClick();
    void ButtonCloseClick();

protected:
    struct Captions {
        const char* title;
        const char* note;
        const char* button;
    };
    virtual Captions Texts() const = 0;
    virtual void Act() = 0;
};

class MessageShareFB : public SocialOfferDialog {
protected:
    Captions Texts() const override { return {"menuShare", "menuNoteShare", "menuButtonShare"}; }
    void Act() override;
};

class MessageRate : public SocialOfferDialog {
protected:
    Captions Texts() const override { return {"menuRate", "menuNoteRate", "menuButtonRate"}; }
    void Act() override;
};

class MessageInviteFB : public SocialOfferDialog {
public:
    void Update() override;

protected:
    Captions Texts() const override { return {"menuInvite", "menuNoteInvite", "menuButtonInvite"}; }
    void Act() override;

private:
    void OnEnable() override;
    bool rowsShown_ = false;
};

class MessageLoginFB : public engine::Component {
public:
    void OnEnable() override;
    void Update() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    void StartShowMessage();
    void ButtonCreateClick();
    void ButtonCloseClick();
    void ButtonAccount0() { LogInWith(0); }
    void ButtonAccount1() { LogInWith(1); }
    void ButtonAccount2() { LogInWith(2); }
    void ButtonAccount3() { LogInWith(3); }

    // What opens once the log-in succeeds (a dialog of the main page), or nothing.
    engine::GameObject* nextDialog = nullptr;

private:
    void LogInWith(std::size_t index);
    std::vector<engine::social::Account> accounts_;
    bool waiting_ = false;
};

// Opens the log-in dialog (the game state's loginFBBox), then `next` once the log-in succeeds
// (nothing when it is null). False when there is no log-in dialog.
bool OpenLogInDialog(engine::GameObject* next = nullptr);

void RegisterSocialDialogComponents();
