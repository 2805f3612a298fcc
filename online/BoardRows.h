#pragma once
// A score board's rows on screen, the same on every page that shows one: a list's "Content"
// holds the row template "Item" ("Back", "Index", "Avatar", "Name", "Score"); the template's
// own object is the first row and copies of it the others, every second row on the
// alternate colour, each picture loaded from its address.
#include <vector>

#include "online/ScoreForms.h"

namespace engine {
class GameObject;
struct ObjectTemplate;
class Scene;
} // namespace engine

namespace online {

struct BoardList {
    engine::GameObject* content = nullptr;
    engine::GameObject* item = nullptr;  // the row template's instance
    const engine::ObjectTemplate* itemTemplate = nullptr;
    int rows = 0;  // rows built
};

// The list under `board` ("Content" and its "Item", which is hidden until it shows a row).
BoardList FindBoardList(engine::GameObject* board);
// Replaces the list's rows by `rows`.
void BuildBoardRows(engine::Scene& scene, BoardList& list, const std::vector<BoardRow>& rows);

} // namespace online
