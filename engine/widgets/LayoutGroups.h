#pragma once
// Layout groups place the active children of their object: in a column, in a row, or in a
// grid of equal cells. They write the children's rectangles (anchored at the top left) during
// the canvas's layout, before the children are laid out themselves. With `fitContent` the
// group also sizes its own object to what the children need along its growing axis (a scroll
// view's content grows with its rows). A LayoutElement on a child gives it preferred sizes
// and a share of spare room, or takes it out of the layout.
#include <glm/vec2.hpp>

#include <vector>

#include "engine/scene/Component.h"
#include "engine/widgets/Geometry.h"

namespace engine {

class GameObject;

class LayoutElement : public Component {
public:
    float minWidth = -1, minHeight = -1;              // -1: not set
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;    // shares of spare room
    bool ignoreLayout = false;
    void Configure(Params& p) override;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    Alignment childAlignment = Alignment::UpperLeft;
    bool fitContent = false;

    // Places the children inside the object's rectangle of this size. `scale` is the canvas's
    // (screen pixels per reference pixel), for measuring text.
    virtual void Arrange(glm::vec2 size, float scale) = 0;
    // The size the children need (reference pixels).
    virtual glm::vec2 PreferredSize(float width, float scale) = 0;
    // Which axes `fitContent` sizes: x, y.
    virtual glm::bvec2 FitAxes() const = 0;

protected:
    void ConfigureGroup(Params& p);
    std::vector<GameObject*> LaidOutChildren() const;
};

// A column (VerticalLayout) or a row (HorizontalLayout).
class StackLayout : public LayoutGroup {
public:
    float spacing = 0;
    bool controlChildWidth = true, controlChildHeight = true;   // sets the children's sizes
    bool childForceExpandWidth = true, childForceExpandHeight = false;

    void Arrange(glm::vec2 size, float scale) override;
    glm::vec2 PreferredSize(float width, float scale) override;
    glm::bvec2 FitAxes() const override { return {axis_ == 0, axis_ == 1}; }
    void Configure(Params& p) override;

protected:
    explicit StackLayout(int axis) : axis_(axis) {}
    int axis_;  // 0: a row, 1: a column
};

class VerticalLayout : public StackLayout {
public:
    VerticalLayout() : StackLayout(1) { childForceExpandWidth = true, childForceExpandHeight = false; }
};

class HorizontalLayout : public StackLayout {
public:
    HorizontalLayout() : StackLayout(0) { childForceExpandWidth = false, childForceExpandHeight = true; }
};

// Cells of `cellSize` filled row by row from the top left; as many columns as fit the width,
// or a fixed number of columns or rows.
class GridLayout : public LayoutGroup {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    glm::vec2 cellSize{100, 100};
    glm::vec2 spacing{0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    // Columns and rows for this many children in this width.
    glm::ivec2 GridShape(float width, int count) const;
    void Arrange(glm::vec2 size, float scale) override;
    glm::vec2 PreferredSize(float width, float scale) override;
    glm::bvec2 FitAxes() const override { return {constraint == Constraint::FixedRowCount, constraint != Constraint::FixedRowCount}; }
    void Configure(Params& p) override;
};

} // namespace engine
