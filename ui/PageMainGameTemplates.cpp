// Where the main page finds the templates it copies: the libraries start-up hands over.
#include <vector>

#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Widgets.h"
#include "core/Modules.h"
#include "ui/PageMainGame.h"
#include "ui/PageMainGameParts.h"

namespace {

// The list lives inside the function and is built on first use, so it is ready even for a caller
// that runs during static initialisation.
std::vector<const engine::TemplateLibrary*>& Libraries() {
    static std::vector<const engine::TemplateLibrary*> libraries;
    return libraries;
}

} // namespace

// Replaces the whole list. Only pointers are kept, so the libraries must outlive the lookups.
void UsePageTemplates(std::vector<const engine::TemplateLibrary*> libraries) { Libraries() = std::move(libraries); }

// Searches in the order the libraries were handed over: the first match wins, null entries are
// skipped, and an unknown name gives nullptr.
const engine::ObjectTemplate* FindPageTemplate(std::string_view name) {
    for (const engine::TemplateLibrary* library : Libraries())
        if (const engine::ObjectTemplate* found = library ? library->Find(name) : nullptr) return found;
    return nullptr;
}

namespace page_parts {

void SetText(engine::GameObject* object, std::string_view text) {
    if (auto* label = object ? object->GetComponent<engine::Label>() : nullptr) label->text = std::string(text);
}

void ButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

} // namespace page_parts
