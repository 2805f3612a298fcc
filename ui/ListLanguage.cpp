/*
 * Fills a dialog with one entry per supported language and passes a click on an entry to the
 * language change. StartShowMessage rebuilds the list at each opening from the entry named "Item",
 * and gives the entries' buttons their index and the way back to the dialog. A click goes from
 * ClickButton to ChangeLanguage on the list, which switches the language and then starts the
 * closing.
 */
#include "ui/ListLanguage.h"

#include <algorithm>
#include <vector>

#include "core/Languages.h"
#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"
#include "ui/DialogBox.h"

namespace {

constexpr std::string_view kItem = "Item";

} // namespace

void MessageListLanguage::Awake() { FindParts(); }

void MessageListLanguage::Configure(engine::Params& p) {
    std::vector<std::vector<float>> colors;
    p.ReadOptional("badgeColors", colors);
    for (const std::vector<float>& c : colors) {
        if (c.size() != 4) return p.Fail("badgeColors", "holds a colour that is not four numbers");
        badgeColors.emplace_back(c[0], c[1], c[2], c[3]);
    }
}

// A part that is already set is kept, so this can run again from StartShowMessage without
// replacing anything.
void MessageListLanguage::FindParts() {
    if (engine::GameObject* o = gameObject().FindDescendant("Content"); o && !contentList) contentList = o;
    if (engine::GameObject* o = gameObject().FindDescendant("TextTitle"); o && !textTitle)
        textTitle = o->GetComponent<engine::Label>();
    if (!contentList || !contentList->Find(kItem))
        engine::log::Warn("language list '{}': no \"Content\" with an entry \"Item\"", gameObject().name());
}

std::span<const engine::NamedMethod> MessageListLanguage::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&MessageListLanguage::StartShowMessage>("StartShowMessage"),
        engine::Named<&MessageListLanguage::CloseListLanguage>("CloseListLanguage"),
    };
    return methods;
}

void MessageListLanguage::StartShowMessage() {
    if (!contentList) FindParts();  // shown for the first time: its Awake may not have run yet
    if (textTitle) {
        textTitle->font = languages::LocalFont('A');
        textTitle->text = languages::LocalText("menuLanguage");
    }
    engine::GameObject* item = contentList ? contentList->Find(kItem) : nullptr;
    // Without the entry only the title is refreshed.
    if (!item) return;
    // The children are copied first, as destroying them may change the list being walked. Only the
    // original entry is spared, because the copies below are made from its template.
    const std::vector<engine::GameObject*> previous = contentList->children();
    for (engine::GameObject* child : previous)
        if (child->name() != kItem) scene().Destroy(child);

    const engine::ObjectTemplate* itemTemplate = engine::TemplateOf(*item);
    if (!itemTemplate) engine::log::Warn("language list '{}': the entry has no template; one entry shown", gameObject().name());
    for (int i = 0; i < static_cast<int>(languages::kCount); ++i) {
        if (!languages::listSupport[static_cast<std::size_t>(i)]) continue;
        engine::GameObject* entry = item;
        // Index 0 fills the original entry itself; every later index needs a copy, so without a
        // template the loop ends at the first of those.
        if (i > 0) {
            if (!itemTemplate) break;
            entry = scene().Instantiate(*itemTemplate, contentList);
            // Its own name, so the next opening tells the copies from the entry they copy.
            entry->SetName(std::string(kItem) + std::to_string(i));
        }
        const languages::LanguageInfo& language = languages::Language(i);
        if (engine::Label* label = dialogs::LabelOf(*entry, "Name")) {
            label->font = language.fontA;
            label->text = language.name;
        }
        // Languages past the end of badgeColors share its last colour: with three colours, index 5
        // uses index 2. With none, the badge keeps its own.
        if (engine::GameObject* badge = entry->Find("Avatar")) {
            if (auto* image = badge->GetComponent<engine::Image>(); image && !badgeColors.empty())
                image->color = badgeColors[std::min<std::size_t>(static_cast<std::size_t>(i), badgeColors.size() - 1)];
            if (engine::Label* code = dialogs::LabelOf(*badge, "Code")) code->text = std::string(languages::listLangShort[static_cast<std::size_t>(i)]);
        }
        // The mark is set only while the list is filled, so it moves to a newly chosen language at
        // the next opening.
        if (engine::GameObject* current = entry->FindDescendant("Current")) current->SetActive(i == Modules::indexLanguage);
        if (auto* button = entry->GetComponent<ButtonLanguage>()) {
            // The button gets the dialog's object, not this component; ClickButton looks the
            // component up when pressed.
            button->indexLang = i;
            button->listLanguageBox = &gameObject();
        }
    }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
    languages::ChangeLanguage(indexLang);
    CloseListLanguage();
}

void MessageListLanguage::CloseListLanguage() {
    dialogs::CloseDialog(&gameObject());
    dialogs::PlayButtonSound();
}

std::span<const engine::NamedMethod> ButtonLanguage::NamedMethods() const {
    static const engine::NamedMethod methods[] = {engine::Named<&ButtonLanguage::ClickButton>("ClickButton")};
    return methods;
}

void ButtonLanguage::ClickButton() {
    auto* list = listLanguageBox ? listLanguageBox->GetComponent<MessageListLanguage>() : nullptr;
    if (!list) {
        engine::log::Warn("language entry '{}': no language list to tell", gameObject().name());
        return;
    }
    // During the closing clip the entries can still be on screen, so a late click must not switch
    // the language again.
    if (dialogs::IsClosing(*listLanguageBox)) return;
    list->ChangeLanguage(indexLang);
}

void RegisterListLanguageComponents() {
    engine::ComponentRegistry& registry = engine::ComponentRegistry::Global();
    registry.Register<MessageListLanguage>("MessageListLanguage");
    registry.Register<ButtonLanguage>("ButtonLanguage");
}
