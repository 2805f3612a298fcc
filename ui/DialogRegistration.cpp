/*
 * Fills the two tables that templates draw on: animator controllers first, then component types in
 * the global registry, each under the string a template gives as its type. The social dialogs add
 * theirs through their own function at the end.
 */
#include "ui/DialogRegistration.h"

#include "engine/anim/AnimatorLibrary.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/widgets/DialogAnimation.h"
#include "ui/ButtonStatus.h"
#include "ui/DialogBackKey.h"
#include "ui/DialogBox.h"
#include "ui/MessageCountTime.h"
#include "ui/MessagePause.h"
#include "ui/ControlsPanel.h"
#include "ui/MessageSetting.h"
#include "ui/PageHighScore.h"
#include "ui/QuickMessage.h"
#include "ui/SavingNotice.h"
#include "ui/SocialDialogs.h"

void RegisterDialogComponents() {
    engine::AddAnimatorController(engine::DialogOpenClose());
    engine::AddAnimatorController(CountNumber());
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    // The string is the contract with the templates: a class can be renamed here without touching
    // them, while a changed string breaks the templates that use it.
    registry.Register<DeactiveMessageBox>("DeactiveMessageBox");
    registry.Register<DialogBackKey>("DialogBackKey");
    registry.Register<ButtonStatus>("ButtonStatus");
    registry.Register<MessagePauseGame>("MessagePauseGame");
    registry.Register<MessageTimeCount>("MessageTimeCount");
    registry.Register<UpdateCountTime>("UpdateCountTime");
    registry.Register<MessageSetting>("MessageSetting");
    registry.Register<ControlsPanel>("ControlsPanel");
    registry.Register<PageHighScore>("PageHighScore");
    registry.Register<QuickMessage>("QuickMessage");
    registry.Register<SavingNotice>("SavingNotice");
    RegisterSocialDialogComponents();
}
