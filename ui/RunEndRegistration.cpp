#include "ui/RunEndRegistration.h"

#include <string>

#include "core/LocalTexts.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/widgets/Widgets.h"
#include "ui/MessageBonusFirst.h"
#include "ui/MessageBuyKeys.h"
#include "ui/MessageSaveMe.h"
#include "ui/PageOpenBox.h"
#include "ui/PageResults.h"

void RegisterRunEndComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<MessageSaveMe>("MessageSaveMe");
    registry.Register<MessageBuyKeys>("MessageBuyKeys");
    registry.Register<MessageBonusFirst>("MessageBonusFirst");
    registry.Register<PageResults>("PageResults");
    registry.Register<PageOpenBox>("PageOpenBox");
}

namespace runend {

void SetCaption(engine::Label* label, std::string_view key, char fontList) {
    if (!label) return;
    label->text = languages::LocalText(key);
    label->font = languages::LocalFont(fontList);
}

void SetNumber(engine::Label* label, long long value) {
    if (label) label->text = std::to_string(value);
}

} // namespace runend
