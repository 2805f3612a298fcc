#pragma once
// The language list, opened from the settings dialog (also during a pause): one entry per
// offered language, each showing the language's own name in that language's font. Pressing an
// entry makes its language current (languages::ChangeLanguage saves it and re-labels the
// screens that registered a hook) and closes the list; the close button and the back key close
// it without a change.
//
// In a template, on the dialog root: { "type": "MessageListLanguage" }, with a descendant label
// "TextTitle" and a descendant "Content" (a scroll view's content) holding one entry named
// "Item". The entry has a ButtonLanguage and a Button whose clickMethod is "ClickButton", a
// picture "Avatar" (the language's badge, in its colour from `badgeColors`, with a label
// "Code" showing its short code), a label "Name" and a "Current" mark shown on the language in
// use. Each opening rebuilds the entries from "Item", in the table's order.
//
//   { "type": "MessageListLanguage", "badgeColors": [[0.2, 0.5, 0.95, 1], ...] }
#include <glm/vec4.hpp>

#include <span>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class Label;
} // namespace engine

class MessageListLanguage : public engine::Component {
public:
    engine::GameObject* contentList = nullptr;  // the parent of the entries
    engine::Label* textTitle = nullptr;
    std::vector<glm::vec4> badgeColors;  // per language, in table order; the last repeats

    void Awake() override;
    void Configure(engine::Params& p) override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    // Labels the dialog and rebuilds the entries; the settings dialog calls it right after it
    // has shown the dialog and started its opening.
    void StartShowMessage();
    // Makes a language current, re-labels the screens on view and closes the dialog.
    void ChangeLanguage(int indexLang);
    // The close button and the back key: starts the closing clip, with the button sound.
    void CloseListLanguage();

private:
    void FindParts();
    // The template the entry "Item" was built from, for more copies of it.
};

// One entry of the language list.
class ButtonLanguage : public engine::Component {
public:
    int indexLang = 0;
    engine::GameObject* listLanguageBox = nullptr;  // the dialog it belongs to

    std::span<const engine::NamedMethod> NamedMethods() const override;
    void ClickButton();
};

// Lets templates name MessageListLanguage and ButtonLanguage. Call before templates are loaded.
void RegisterListLanguageComponents();
