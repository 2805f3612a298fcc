#include "track/SegmentPiece.h"

#include "engine/scene/GameObject.h"

engine::GameObject* FindByPath(engine::GameObject& from, std::string_view path) {
    engine::GameObject* at = &from;
    while (at && !path.empty()) {
        const auto slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        if (step == "..") at = at->parent();
        else if (!step.empty() && step != ".") at = at->Find(step);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}

void StartAlternative(engine::GameObject* other) {
    if (!other) return;
    other->SetActive(true);
    if (auto* piece = other->GetComponent<SegmentPiece>()) return piece->CallStart();
    for (engine::GameObject* child : other->children()) {
        child->SetActive(true);
        if (auto* piece = child->GetComponent<SegmentPiece>()) piece->CallStart();
    }
}
