#pragma once
// Tells the player once, with the quick message, that their progress cannot be saved (a
// locked or full disk): when saving starts failing, and again only after a save succeeded in
// between. The message is made from its template the first time it is needed, under the
// interface's "Dialogs".
//
// In a template, on an object that stays active (the main page):
//   { "type": "SavingNotice", "message": "QuickMessage", "parent": "Dialogs" }
#include <string>

#include "engine/scene/Component.h"

class SavingNotice : public engine::Component {
public:
    std::string message = "QuickMessage";  // template of the quick message
    std::string parent = "Dialogs";        // where it is placed

    void Configure(engine::Params& params) override;
    void Update() override;

private:
    void Tell();
    engine::GameObject* box_ = nullptr;
    bool told_ = false;  // the player knows about the failing that goes on now
};
