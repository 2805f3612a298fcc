#pragma once
// A short message line that shows for a moment and goes away by itself ("Room name already
// exists, ..."). Showing another message before the first is gone replaces it and starts the
// moment again.
//
// In a template, on the message's root: { "type": "QuickMessage", "timeShow": 1 }, with a
// child Label "TextContentMessage".
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Label;
}

class QuickMessage : public engine::Component {
public:
    float timeShow = 1;  // seconds
    engine::Label* textContentMessage = nullptr;

    void Configure(engine::Params& params) override;
    void Awake() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    void Show(std::string text);
    void HideQuickMessage();

private:
    void Bind();
    bool bound_ = false;
};
