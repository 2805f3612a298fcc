/*
 * Turns ranked board rows into scene objects under a list's content object. Finding the list hides
 * the template's own object; building shows it again as the first row and instantiates the others
 * beside it. A rebuild destroys those copies but spares that object, so one list can be filled
 * again and again.
 */
#include "online/BoardRows.h"

#include <string>

#include "core/Modules.h"
#include "core/SlotHelpers.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Widgets.h"
#include "online/WebPicture.h"

namespace online {

namespace {

constexpr std::string_view kItem = "Item";

void SetRowLabel(engine::GameObject& row, std::string_view name, const std::string& text) {
    if (engine::Label* label = slots::ChildLabel(&row, name)) label->text = text;
}

} // namespace

BoardList FindBoardList(engine::GameObject* board) {
    BoardList list;
    list.content = board ? board->FindDescendant("Content") : nullptr;
    list.item = list.content ? list.content->Find(kItem) : nullptr;
    list.itemTemplate = list.item ? engine::TemplateOf(*list.item) : nullptr;
    if (list.item) list.item->SetActive(false);
    return list;
}

void BuildBoardRows(engine::Scene& scene, BoardList& list, const std::vector<BoardRow>& rows) {
    if (!list.content || !list.item) return;
    // Walks a copy of the child list, so the loop does not depend on what Destroy does to the live
    // one.
    const std::vector<engine::GameObject*> previous = list.content->children();
    for (engine::GameObject* child : previous)
        if (child != list.item) scene.Destroy(child);
    list.rows = 0;
    for (const BoardRow& row : rows) {
        engine::GameObject* entry = list.item;
        // The count doubles as the row's index: three rows become the item itself, "Item1" and
        // "Item2".
        if (list.rows > 0) {
            // Without a template the list stops after its first row, and the count stays at 1.
            if (!list.itemTemplate) break;
            entry = scene.Instantiate(*list.itemTemplate, list.content);
            entry->SetName(std::string(kItem) + std::to_string(list.rows));
        }
        entry->SetActive(true);
        SetRowLabel(*entry, "Index", std::to_string(row.rank));
        SetRowLabel(*entry, "Name", row.name);
        SetRowLabel(*entry, "Score", std::to_string(row.value));
        LoadPictureOn(entry->FindDescendant("Avatar"), row.avatar);
        // Every second row on the alternate colour.
        if (engine::Image* back = slots::ChildImage(entry, "Back"); back && list.rows % 2 == 1)
            back->color = Modules::colorListLine;
        ++list.rows;
    }
}

} // namespace online
