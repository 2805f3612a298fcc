/*
 * Activates the given object before starting it, and looks no deeper than its direct children; a
 * null object is ignored.
 */
#include "track/SegmentPiece.h"

#include "engine/scene/GameObject.h"

void StartAlternative(engine::GameObject* other) {
    if (!other) return;
    other->SetActive(true);
    if (auto* piece = other->GetComponent<SegmentPiece>()) return piece->CallStart();
    for (engine::GameObject* child : other->children()) {
        child->SetActive(true);
        if (auto* piece = child->GetComponent<SegmentPiece>()) piece->CallStart();
    }
}
