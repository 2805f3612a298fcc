/*
 * Enters five component types in the global registry under the names templates use for them, so it
 * has to run before such a template is instantiated, and renaming a string breaks the templates
 * that use it.
 */
#include "ui/RunEndRegistration.h"

#include <string>

#include "core/LocalTexts.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/widgets/Widgets.h"
#include "ui/MessageBonusFirst.h"
#include "ui/MessageBuyKeys.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageResults.h"
#include "ui/ResultBoards.h"

void RegisterRunEndComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<MessageSaveMe>("MessageSaveMe");
    registry.Register<MessageBuyKeys>("MessageBuyKeys");
    registry.Register<MessageBonusFirst>("MessageBonusFirst");
    registry.Register<PageResults>("PageResults");
    registry.Register<ResultBoards>("ResultBoards");
}
