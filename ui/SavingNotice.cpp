/*
 * Checks the store on every update and calls Tell only when saving turns from working to failing;
 * the message box is made once and then reused.
 */
#include "ui/SavingNotice.h"

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/scene/Scene.h"
#include "engine/store/KeyValueStore.h"
#include "ui/PageMainGame.h"
#include "ui/QuickMessage.h"

void SavingNotice::Configure(engine::Params& p) {
    p.ReadOptional("message", message);
    p.ReadOptional("parent", parent);
}

void SavingNotice::Update() {
    const bool failing = Modules::store && Modules::store->SavingFails();
    if (failing && !told_) Tell();
    // Follows the current state even when Tell could only log, so the warning is not repeated
    // every frame.
    told_ = failing;
}

void SavingNotice::Tell() {
    // box_ stays null after a failed attempt, so the next spell of failing looks for the template
    // again.
    if (!box_) {
        const engine::ObjectTemplate* source = FindPageTemplate(message);
        engine::GameObject* under = gameObject().Root().FindDescendant(parent);
        if (!source || !under) {
            engine::log::Warn("saving fails, and there is no '{}' under '{}' to say so", message, parent);
            return;
        }
        box_ = scene().Instantiate(*source, under);
    }
    if (auto* quick = box_->GetComponent<QuickMessage>()) quick->Show(languages::LocalText("otherCannotSave"));
}
