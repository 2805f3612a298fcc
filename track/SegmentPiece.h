#pragma once
// The pieces a track segment carries (barriers and pickups).
//
// Segments are built once and placed again and again; at every placement the segment puts
// each shown piece back where it was authored and re-arms it through CallStart, so the piece
// can decide afresh whether it shows and clear what the last run left on it.
#include <string_view>

#include "engine/scene/Component.h"

class SegmentPiece : public engine::Component {
public:
    virtual void CallStart() = 0;
};

// Shows an alternative object in place of a piece that does not show this time, and starts
// it: a piece is started itself; a plain group (a line of coins) has each of its children
// shown and started.
void StartAlternative(engine::GameObject* other);
