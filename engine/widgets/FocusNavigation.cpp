#include "engine/widgets/FocusNavigation.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Canvas.h"
#include "engine/widgets/LayoutDirection.h"
#include "engine/widgets/Selectables.h"
#include "engine/widgets/Sprites.h"

namespace engine {
namespace {

struct FocusState {
    Selectable* focused = nullptr;
    bool shown = false;
    std::uint64_t frame = 0;  // the input frame last followed
};
FocusState& Focus() {
    static FocusState state;
    return state;
}

using Focusable = Canvas::Focusable;

std::vector<Focusable> Candidates(const Scene& scene) {
    std::vector<Focusable> all;
    for (Canvas* canvas : CanvasesOf(scene)) {
        canvas->Layout();
        canvas->AddFocusable(all);
    }
    return all;
}

// Reading order: from the top (a scroll view's widgets together, at the view's top), rows
// (middles closer than half the lower widget's height, in one list or outside any) in turn,
// each along the text direction.
void SortForReading(std::vector<Focusable>& widgets) {
    const bool rightToLeft = InterfaceDirection() == LayoutDirection::RightToLeft;
    const auto top = [](const Focusable& w) { return w.list ? w.listTop : w.bounds.center().y; };
    std::stable_sort(widgets.begin(), widgets.end(), [&top](const Focusable& a, const Focusable& b) {
        if (top(a) != top(b)) return top(a) > top(b);
        return a.bounds.center().y > b.bounds.center().y;
    });
    const auto sameRow = [](const Focusable& first, const Focusable& other) {
        return first.list == other.list && first.bounds.center().y - other.bounds.center().y <
                                               0.5f * std::min(first.bounds.size().y, other.bounds.size().y);
    };
    std::size_t rowStart = 0;
    for (std::size_t i = 1; i <= widgets.size(); ++i) {
        if (i < widgets.size() && sameRow(widgets[rowStart], widgets[i])) continue;
        std::stable_sort(widgets.begin() + static_cast<std::ptrdiff_t>(rowStart), widgets.begin() + static_cast<std::ptrdiff_t>(i),
                         [rightToLeft](const Focusable& a, const Focusable& b) {
                             return rightToLeft ? a.bounds.center().x > b.bounds.center().x : a.bounds.center().x < b.bounds.center().x;
                         });
        rowStart = i;
    }
}

// The nearest widget whose centre lies that way, weighing a sideways miss twice.
std::ptrdiff_t Nearest(const std::vector<Focusable>& widgets, std::size_t from, glm::vec2 way) {
    std::ptrdiff_t best = -1;
    float bestCost = std::numeric_limits<float>::max();
    const glm::vec2 origin = widgets[from].bounds.center();
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const glm::vec2 d = widgets[i].bounds.center() - origin;
        const float along = glm::dot(d, way);
        const float across = std::abs(d.x * way.y - d.y * way.x);
        // Only what lies that way more than it lies aside (a widget a few pixels higher in the
        // same row is not "up").
        if (i == from || along <= 1 || along < 0.5f * across) continue;
        const float cost = along + 2 * across;
        if (cost < bestCost) bestCost = cost, best = static_cast<std::ptrdiff_t>(i);
    }
    return best;
}

glm::vec2 WayOf(input::Navigation move) {
    switch (move) {
        case input::Navigation::Up: return {0, 1};
        case input::Navigation::Down: return {0, -1};
        case input::Navigation::Left: return {-1, 0};
        default: return {1, 0};
    }
}

void Move(const Scene& scene, input::Navigation move) {
    FocusState& f = Focus();
    std::vector<Focusable> widgets = Candidates(scene);
    if (widgets.empty()) {
        f.focused = nullptr;
        return;
    }
    SortForReading(widgets);
    const auto at = std::find_if(widgets.begin(), widgets.end(), [&](const Focusable& w) { return w.widget == f.focused; });
    const bool wasShown = f.shown && at != widgets.end();
    if (move == input::Navigation::Activate && !wasShown) return;
    if (!wasShown) {
        // No ring yet: a move shows it, where the focus was or on the first widget; an
        // Activate is left to the page (the menu plays on it).
        const Focusable& shown = at != widgets.end() ? *at : widgets.front();
        f.shown = true;
        f.focused = shown.widget;
        shown.canvas->BringIntoView(*shown.widget, shown.bounds);
        return;
    }
    const auto index = static_cast<std::size_t>(at - widgets.begin());
    const std::size_t count = widgets.size();
    std::ptrdiff_t next = static_cast<std::ptrdiff_t>(index);
    using N = input::Navigation;
    switch (move) {
        case N::Activate: f.focused->Activate(); return;
        case N::Next: next = static_cast<std::ptrdiff_t>((index + 1) % count); break;
        case N::Previous: next = static_cast<std::ptrdiff_t>((index + count - 1) % count); break;
        case N::Left: case N::Right:
            if (f.focused->Nudge(move == N::Right ? 1 : -1)) return;
            [[fallthrough]];
        case N::Up: case N::Down:
            next = Nearest(widgets, index, WayOf(move));
            if (next < 0) return;
            break;
    }
    const Focusable& chosen = widgets[static_cast<std::size_t>(next)];
    f.focused = chosen.widget;
    chosen.canvas->BringIntoView(*chosen.widget, chosen.bounds);
}

} // namespace

void FollowNavigation(const Scene& scene) {
    FocusState& f = Focus();
    if (f.frame == input::FrameSerial()) return;
    f.frame = input::FrameSerial();
    if (input::Pointer().pressedThisFrame) f.shown = false;
    for (const input::Navigation move : input::NavigationEvents()) Move(scene, move);
}

const Selectable* FocusedWidget() {
    const FocusState& f = Focus();
    return f.shown && f.focused && f.focused->Usable() ? f.focused : nullptr;
}

void ForgetFocus(const Component& widget) {
    if (Focus().focused == &widget) Focus().focused = nullptr;
}

void EmitFocusRing(UiDrawList& out, const Rect& bounds, float scale, float cornerRadius) {
    // A dark band with a bright one inside it, so the ring shows on light and dark buttons;
    // each follows the widget's outline: its corners rounded as the shape's, grown by the gap.
    struct Band { float gap, width; glm::vec4 color; };
    constexpr Band kBands[] = {{kFocusRingReach, 6, {0.05f, 0.07f, 0.18f, 0.9f}}, {6, 3.5f, {1, 0.86f, 0.2f, 1}}};
    constexpr int kCornerSteps = 10;
    const Sprite& white = Sprites().White();
    const glm::vec2 uv{white.rect.x + 1, white.rect.y + 1};
    const glm::vec2 half = (bounds.max - bounds.min) * 0.5f, centre = (bounds.max + bounds.min) * 0.5f;
    const float shapeRadius = cornerRadius < 0 ? std::min(half.x, half.y) : std::min({cornerRadius * scale, half.x, half.y});
    // Corners in turn round the outline, each a quarter turn from its start angle.
    constexpr glm::vec2 kCorners[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const Band& band : kBands) {
        const glm::vec2 outerHalf = half + band.gap * scale;
        const float w = band.width * scale;
        const float outer = shapeRadius + band.gap * scale, inner = std::max(outer - w, 0.0f);
        vertices.clear();
        indices.clear();
        for (int corner = 0; corner < 4; ++corner)
            for (int step = 0; step <= kCornerSteps; ++step) {
                const float angle = glm::half_pi<float>() * (static_cast<float>(corner) + static_cast<float>(step) / kCornerSteps);
                const glm::vec2 direction(std::cos(angle), std::sin(angle));
                const glm::vec2 outerCentre = centre + kCorners[corner] * (outerHalf - outer);
                const glm::vec2 innerCentre = centre + kCorners[corner] * (outerHalf - w - inner);
                vertices.push_back({outerCentre + direction * outer, uv, band.color});
                vertices.push_back({innerCentre + direction * inner, uv, band.color});
            }
        const auto count = static_cast<std::uint32_t>(vertices.size());
        for (std::uint32_t i = 0; i < count; i += 2) {
            const std::uint32_t next = (i + 2) % count;
            indices.insert(indices.end(), {i, next, next + 1, i, next + 1, i + 1});
        }
        out.AddTriangles(*white.bitmap, vertices, indices);
    }
}

} // namespace engine
