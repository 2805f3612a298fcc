#pragma once
// The device's back key on dialogs: it acts on the dialog on top only. Of every shown dialog
// root that carries this component, the one drawn last (highest canvas order, then latest in
// the tree) calls `method` by name on its own object; a dialog that is closing keeps the key
// from the ones below it until it is gone. One press acts on one dialog.
//
// In a template, on the dialog's root: { "type": "DialogBackKey", "method": "ButtonCloseMessage" }.
#include <string>

#include "engine/scene/Component.h"

class DialogBackKey : public engine::Component {
public:
    std::string method;

    void Configure(engine::Params& params) override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Some dialog took this frame's back press: screens below the dialogs leave it alone.
    static bool TakenThisFrame();
    // A screen below the dialogs acted on this frame's press (it opened a dialog, say): the
    // press is spent, and a dialog that comes up in the same frame does not take it again.
    static void TakeThisFrame();
};
