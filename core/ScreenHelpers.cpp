/*
 * Drives small on-screen components: localised labels, an animated waiting text, a debug read-out,
 * a toggle that shows or hides another object, and a sound on enable. Configure reads template
 * values, then Start looks up the label or toggle on the component's own object, except that the
 * debug read-out finds its label in Awake. Timed work is started by method name, so a method used
 * that way has to be listed in NamedMethods. A missing label or toggle makes the step that needs
 * it do nothing.
 */
#include "core/ScreenHelpers.h"

#include <fmt/format.h>

#include <vector>

#include "core/LocalTexts.h"
#include "core/Modules.h"
#include "engine/base/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Params.h"
#include "engine/widgets/Widgets.h"

namespace {

engine::Label* OwnLabel(const engine::Component& component) {
    return component.gameObject().GetComponent<engine::Label>();
}

} // namespace

void LocalisedText::Configure(engine::Params& params) {
    params.Read("key", key);
    // The member's default goes in as text, so a template without "font" passes the check below as
    // "A".
    std::string font(1, fontList);
    params.ReadOptional("font", font);
    // The whole text is compared, so "" and "AB" fail here and font[0] below is always one of the
    // two letters.
    if (font != "A" && font != "B") return params.Fail("font", "is not \"A\" or \"B\"");
    fontList = font[0];
}

void LocalisedText::Start() {
    if (engine::Label* label = OwnLabel(*this)) {
        label->text = languages::LocalText(key);
        label->font = languages::LocalFont(fontList);
    }
}

void TextLoading::Configure(engine::Params& params) { params.ReadOptional("autoStart", autoStart); }

void TextLoading::Start() {
    if (autoStart) CallStart();
}

std::span<const engine::NamedMethod> TextLoading::NamedMethods() const {
    static const engine::NamedMethod methods[] = {engine::Named<&TextLoading::UpdateText>("UpdateText")};
    return methods;
}

void TextLoading::CallStart() {
    baseText = languages::LocalText("topLoading");
    dotCount = 0;
    // Drops a step still waiting from an earlier call; otherwise two chains would run and the dots
    // would advance twice as often.
    CancelInvoke("UpdateText");
    Invoke("UpdateText", 0.25f);
}

void TextLoading::UpdateText() {
    // Runs 1, 2, 3, 0 and round again. The text is rebuilt from baseText, so dots never pile up,
    // and the method then books its own next run.
    dotCount = (dotCount + 1) % 4;
    if (engine::Label* label = OwnLabel(*this)) label->text = baseText + std::string(static_cast<std::size_t>(dotCount), '.');
    Invoke("UpdateText", 1.0f);
}

void DebugController::Configure(engine::Params& params) { params.ReadOptional("checkFPS", checkFPS); }

void DebugController::Awake() {
    textDebug = OwnLabel(*this);
    // The member textDebug is the label, while the static one in Modules is the object that
    // carries it.
    Modules::textDebug = &gameObject();
}

void DebugController::Start() {
    if (checkFPS) InvokeRepeating("ShowFPS", 1.0f, 1.0f);
    InvokeRepeating("ClearText", 3.0f, 3.0f);
}

void DebugController::Update() {
    // An exponential average over the last few frames, so one slow frame does not jump the figure.
    const float frame = engine::Time().unscaledDeltaTime;
    // Zero means no frame has been measured yet, so the first one is taken whole. After that a
    // fifth of the difference is added: an average of 0.016 s and a slow frame of 0.100 s give
    // 0.0328 s.
    smoothDeltaTime_ = smoothDeltaTime_ > 0 ? smoothDeltaTime_ + 0.2f * (frame - smoothDeltaTime_) : frame;
}

std::span<const engine::NamedMethod> DebugController::NamedMethods() const {
    static const engine::NamedMethod methods[] = {
        engine::Named<&DebugController::ShowFPS>("ShowFPS"),
        engine::Named<&DebugController::ClearText>("ClearText"),
    };
    return methods;
}

void DebugController::ShowFPS() {
    // The second test also keeps the division below from dividing by zero before the first
    // measured frame.
    if (!textDebug || smoothDeltaTime_ <= 0) return;
    textDebug->text += fmt::format("\nFPS:{:.1f}", 1.0f / smoothDeltaTime_);
}

void DebugController::ClearText() {
    if (!textDebug) return;
    std::vector<std::string_view> lines;
    // The pieces in lines are views into the label's own text, so that text must stay unchanged
    // until kept is complete.
    const std::string_view text = textDebug->text;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (lines.size() <= kMaxLines) return;
    const std::size_t first = lines.size() - kMaxLines;
    std::string kept;
    for (std::size_t i = first; i < lines.size(); ++i) {
        if (i != first) kept += '\n';
        kept += lines[i];
    }
    textDebug->text = std::move(kept);
}

// With false the sound plays at normal pitch and skips the minimum gap that coin sounds must keep.
void PlayAudioOnEnable::OnEnable() { Modules::PlayAudioClipFree(Modules::audioBonusText, false); }

void PanelScript::Configure(engine::Params& params) { params.ReadOptional("gameobject", path_); }

void PanelScript::Start() {
    // An object already assigned wins over the path from the template.
    if (!gameobject && !path_.empty()) gameobject = FindByPath(gameObject(), path_);
    mytoggle = gameObject().GetComponent<engine::Toggle>();
    // Applied at once, so the object matches the toggle before the first Update.
    Destroyable();
}

void PanelScript::Update() { Destroyable(); }

void PanelScript::Destroyable() {
    if (gameobject && mytoggle) gameobject->SetActive(!mytoggle->isOn);
}
