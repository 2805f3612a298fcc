/*
 * Arranges child rectangles in a row, a column or a grid. Arrange and PreferredSize both start
 * from LaidOutChildren, but only Arrange moves anything, writing each result through Place. For
 * stacks, SizesOf decides what a child asks for and calls PreferredSize on nested groups, so
 * measuring descends through the tree; a grid uses its fixed cell size instead. Positions are
 * worked out from the parent's top left with y downwards, and Place converts them to anchored
 * positions.
 */
#include "engine/widgets/LayoutGroups.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/widgets/Graphics.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/WidgetParams.h"
#include "engine/widgets/WidgetParts.h"

namespace engine {
namespace {

// What a child wants along one axis, and its weight when spare room is shared out.
struct Sizes {
    float preferred = 0, flexible = 0;
};

// What a child asks for along one axis; `cross` is the room it gets across (for text).
Sizes SizesOf(const GameObject& child, int axis, float cross, float scale) {
    // The first source that applies wins: an explicit preferred size, a nested group, a wrapped
    // label's height, then the child's own rectangle. Negative values mean unset, so without an
    // element the minimum of -1 changes nothing, while a preferred 40 with a minimum of 60 gives
    // 60.
    const LayoutElement* element = FindPart<LayoutElement>(child, kLayoutElement);
    const float setPreferred = element ? (axis ? element->preferredHeight : element->preferredWidth) : -1;
    const float setMin = element ? (axis ? element->minHeight : element->minWidth) : -1;
    Sizes s;
    if (setPreferred >= 0) {
        s.preferred = setPreferred;
    } else if (LayoutGroup* group = FindPart<LayoutGroup>(child, kLayoutGroup)) {
        s.preferred = group->PreferredSize(cross, scale)[axis];
    } else if (Label* label = FindPart<Label>(child, kLabel); label && axis == 1 && label->wrap) {
        // Wrapped text has a height only for a given width, which here is `cross`.
        s.preferred = label->PreferredHeight(cross, scale);
    } else if (const RectTransform* rt = RectOf(child)) {
        // With both anchors at one point sizeDelta is the size itself; with anchors apart it is
        // only a difference from the parent's span, so the resolved size is used.
        s.preferred = rt->anchorMin[axis] == rt->anchorMax[axis] ? rt->sizeDelta[axis] : rt->size()[axis];
    }
    s.preferred = std::max(s.preferred, setMin);
    s.flexible = element ? std::max(0.0f, axis ? element->flexibleHeight : element->flexibleWidth) : 0;
    return s;
}

// Puts a child's rectangle at (x, y) from the parent's top left, of size (w, h).
void Place(GameObject& child, float x, float y, float w, float h) {
    RectTransform* rt = RectOf(child);
    // Joining the anchors at the parent's top left makes sizeDelta the whole size, whatever the
    // anchors were before.
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->sizeDelta = {w, h};
    // The anchored position is that of the pivot, with y upwards: x 10, y 20, size 100 by 40 and a
    // centred pivot give (60, -40).
    rt->anchoredPosition = {x + w * rt->pivot.x, -(y + h * (1 - rt->pivot.y))};
}

float CurrentSize(const GameObject& child, int axis) {
    const RectTransform* rt = RectOf(child);
    return rt->anchorMin[axis] == rt->anchorMax[axis] ? rt->sizeDelta[axis] : rt->size()[axis];
}

void ReadPadding(Params& p, Padding& padding) {
    std::vector<float> values;
    p.ReadOptional("padding", values);
    // A missing or empty list keeps the present padding.
    if (values.empty()) return;
    if (values.size() != 4) return p.Fail("padding", "is not four numbers (left, right, top, bottom)");
    padding = {values[0], values[1], values[2], values[3]};
}

} // namespace

void LayoutElement::Configure(Params& p) {
    p.ReadOptional("minWidth", minWidth);
    p.ReadOptional("minHeight", minHeight);
    p.ReadOptional("preferredWidth", preferredWidth);
    p.ReadOptional("preferredHeight", preferredHeight);
    p.ReadOptional("flexibleWidth", flexibleWidth);
    p.ReadOptional("flexibleHeight", flexibleHeight);
    p.ReadOptional("ignoreLayout", ignoreLayout);
}

void LayoutGroup::ConfigureGroup(Params& p) {
    ReadPadding(p, padding);
    ReadAlignment(p, "childAlignment", childAlignment);
    p.ReadOptional("fitContent", fitContent);
}

std::vector<GameObject*> LayoutGroup::LaidOutChildren() const {
    std::vector<GameObject*> out;
    for (GameObject* child : gameObject().children()) {
        // Children without a rectangle are dropped here because Place and CurrentSize use the
        // pointer unchecked.
        if (!child->activeSelf() || !RectOf(*child)) continue;
        if (const LayoutElement* e = FindPart<LayoutElement>(*child, kLayoutElement); e && e->ignoreLayout) continue;
        out.push_back(child);
    }
    return out;
}

// ---- column and row ----

void StackLayout::Arrange(glm::vec2 size, float scale) {
    const std::vector<GameObject*> children = LaidOutChildren();
    if (children.empty()) return;
    // Axis 0 is horizontal and 1 vertical, so the same code serves rows and columns.
    const int cross = 1 - axis_;
    const glm::vec2 inner = size - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    const bool control[2] = {controlChildWidth, controlChildHeight};
    const bool expand[2] = {childForceExpandWidth, childForceExpandHeight};
    const glm::vec2 align = AlignmentFraction(childAlignment);
    // Alignment fractions count from the bottom but offsets from the top, hence 1 - y.
    const float alignAlong = axis_ == 0 ? align.x : 1 - align.y, alignCross = cross == 0 ? align.x : 1 - align.y;

    std::vector<float> along(children.size()), flexible(children.size());
    // The return on an empty list above keeps size() - 1 from wrapping round.
    float total = spacing * static_cast<float>(children.size() - 1), flexTotal = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (control[axis_]) {
            const Sizes s = SizesOf(*children[i], axis_, inner[cross], scale);
            along[i] = s.preferred;
            flexible[i] = std::max(s.flexible, expand[axis_] ? 1.0f : 0.0f);
        } else {
            // A child whose size isn't controlled keeps it and has a flexible weight of 0, so it
            // takes no spare room.
            along[i] = CurrentSize(*children[i], axis_);
        }
        total += along[i];
        flexTotal += flexible[i];
    }
    float spare = inner[axis_] - total;
    if (spare > 0 && flexTotal > 0) {
        // Spare room is split by weight. With 300 inside, children of 100 and 50 and a gap of 10,
        // 140 is spare; weights 1 and 3 add 35 and 105, giving 135 and 155, which fill the row
        // with the gap.
        for (std::size_t i = 0; i < children.size(); ++i) along[i] += spare * flexible[i] / flexTotal;
        spare = 0;
    }
    // Alignment applies only to room nobody took. When the children are too large nothing shrinks:
    // they start at the padding and run past the far edge.
    float position = std::max(spare, 0.0f) * alignAlong;
    for (std::size_t i = 0; i < children.size(); ++i) {
        float across = CurrentSize(*children[i], cross);
        // Sizes along the axis must be final by now, because a row measures a wrapped label's
        // height at the width just given to it. Without expansion the child gets its preferred
        // size, capped at the inner room.
        if (control[cross]) across = expand[cross] ? inner[cross] : std::min(SizesOf(*children[i], cross, along[i], scale).preferred, inner[cross]);
        const float crossOffset = (inner[cross] - across) * alignCross;
        if (axis_ == 1) Place(*children[i], padding.left + crossOffset, padding.top + position, across, along[i]);
        else Place(*children[i], padding.left + position, padding.top + crossOffset, along[i], across);
        position += along[i] + spacing;
    }
}

glm::vec2 StackLayout::PreferredSize(float width, float scale) {
    const std::vector<GameObject*> children = LaidOutChildren();
    const int cross = 1 - axis_;
    const float innerWidth = width - padding.left - padding.right;
    glm::vec2 need{0};
    for (GameObject* child : children) {
        // 1e6 stands for unlimited room. Only a column measures its children's heights against the
        // real inner width.
        const float crossRoom = axis_ == 1 ? innerWidth : 1e6f;
        need[axis_] += SizesOf(*child, axis_, crossRoom, scale).preferred;
        // Across the axis the largest child decides, while along it the sizes add up.
        need[cross] = std::max(need[cross], SizesOf(*child, cross, 1e6f, scale).preferred);
    }
    // Without the check an empty group would wrap the unsigned size() - 1 into a huge spacing.
    if (!children.empty()) need[axis_] += spacing * static_cast<float>(children.size() - 1);
    return need + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

void StackLayout::Configure(Params& p) {
    ConfigureGroup(p);
    p.ReadOptional("spacing", spacing);
    p.ReadOptional("controlChildWidth", controlChildWidth);
    p.ReadOptional("controlChildHeight", controlChildHeight);
    p.ReadOptional("childForceExpandWidth", childForceExpandWidth);
    p.ReadOptional("childForceExpandHeight", childForceExpandHeight);
}

// ---- grid ----

glm::ivec2 GridLayout::GridShape(float width, int count) const {
    // Both counts are raised to at least 1, so the divisions below never divide by zero.
    const int n = std::max(count, 1);
    const int fixed = std::max(1, constraintCount);
    int columns = 1;
    if (constraint == Constraint::FixedColumnCount) {
        columns = fixed;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up: 7 children in 3 rows need 3 columns.
        columns = (n + fixed - 1) / fixed;
    } else {
        const float inner = width - padding.left - padding.right;
        // Columns have one gap fewer than cells, so one spacing is added before dividing: 320
        // inside with cells of 100 and gaps of 10 gives 330 / 110 = 3. The 0.001 keeps rounding
        // from losing a column that fits exactly.
        columns = std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / std::max(cellSize.x + spacing.x, 1.0f))));
    }
    return {columns, (n + columns - 1) / columns};
}

void GridLayout::Arrange(glm::vec2 size, float) {
    const std::vector<GameObject*> children = LaidOutChildren();
    if (children.empty()) return;
    const glm::ivec2 shape = GridShape(size.x, static_cast<int>(children.size()));
    // Two children in a grid five columns wide are aligned as a block of two, without counting the
    // empty columns.
    const int usedColumns = std::min(shape.x, static_cast<int>(children.size()));
    const glm::vec2 block{usedColumns * cellSize.x + (usedColumns - 1) * spacing.x, shape.y * cellSize.y + (shape.y - 1) * spacing.y};
    const glm::vec2 inner = size - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    const glm::vec2 align = AlignmentFraction(childAlignment);
    // A block larger than the inside gets no offset, so it starts at the padding and overflows to
    // the right or bottom.
    const glm::vec2 offset = glm::max(inner - block, glm::vec2(0)) * glm::vec2(align.x, 1 - align.y);
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Children fill each row from the left before the next row starts, also when the number of
        // rows is the fixed one.
        const int column = static_cast<int>(i) % shape.x, row = static_cast<int>(i) / shape.x;
        Place(*children[i], padding.left + offset.x + column * (cellSize.x + spacing.x),
              padding.top + offset.y + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

glm::vec2 GridLayout::PreferredSize(float width, float) {
    const int count = static_cast<int>(LaidOutChildren().size());
    // GridShape treats zero children as one, so an empty grid is answered here; otherwise a row
    // height would be added and a column gap subtracted.
    if (count == 0) return {padding.left + padding.right, padding.top + padding.bottom};
    // Uses the same shape calculation as Arrange, so the size reported for a width matches the
    // block placed at that width.
    const glm::ivec2 shape = GridShape(width, count);
    const int columns = std::min(shape.x, count);
    return {padding.left + padding.right + columns * cellSize.x + (columns - 1) * spacing.x,
            padding.top + padding.bottom + shape.y * cellSize.y + (shape.y - 1) * spacing.y};
}

void GridLayout::Configure(Params& p) {
    ConfigureGroup(p);
    p.ReadOptional("cellSize", cellSize);
    p.ReadOptional("spacing", spacing);
    // A missing key counts as "flexible" and so sets the constraint back to Flexible.
    std::string mode = "flexible";
    p.ReadOptional("constraint", mode);
    if (mode == "flexible") constraint = Constraint::Flexible;
    else if (mode == "fixedColumns") constraint = Constraint::FixedColumnCount;
    else if (mode == "fixedRows") constraint = Constraint::FixedRowCount;
    else p.Fail("constraint", "is not flexible, fixedColumns or fixedRows");
    p.ReadOptional("constraintCount", constraintCount);
}

} // namespace engine
