/*
 * Finds rows of kItemKinds by scanning the table in order.
 */
#include "core/ItemKinds.h"

bool* PowerUpFlag(TypeItems kind) {
    for (const ItemKindFields& row : kItemKinds)
        if (row.kind == kind) return row.flag;
    return nullptr;
}

const ItemKindFields& TimedItemFields(TypeItems kind) {
    const ItemKindFields* hoverboard = nullptr;
    for (const ItemKindFields& row : kItemKinds) {
        if (row.kind == kind && !row.durationKey.empty()) return row;
        if (row.kind == TypeItems::hoverboard) hoverboard = &row;
    }
    // Trampoline matches a row but has no duration key, so it ends here too.
    return *hoverboard;
}
