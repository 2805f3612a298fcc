#pragma once
// A row of a scrolling list that opens and closes with a short animation (its layout height
// grows from minHeightItem to maxHeightItem over timeRun physics steps, or back). Opening one
// row closes the other open rows of the same list; a press during an animation is ignored.
// When a row opens from a press low on the screen, the scrolled content moves along so the
// opened row stays in view. The component sits on the row's expander ("ButDown", inside the
// row's "AllElements"); the row's layout element is its grandparent's.
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class LayoutElement;
class ScrollView;
} // namespace engine

class ButtonDownItem : public engine::Component {
public:
    engine::GameObject* listItems = nullptr;  // the list whose rows this one closes
    float minHeightItem = 80, maxHeightItem = 160;  // reference pixels, closed and open
    int timeRun = 10;                               // animation length in physics steps
    float stepRun = 0;                              // height change per step
    bool statusOpen = false;
    bool mesRun = false;
    int runTime = 0;
    int typeRun = 1;                                // +1 opening, -1 closing
    engine::GameObject* objParent = nullptr;        // the scrolled content (optional)
    engine::ScrollView* myScrollrect = nullptr;     // optional
    float originElas = 0, originDeceler = 0;
    engine::LayoutElement* layoutEdit = nullptr;
    float pointWorld = -1.0f;  // press height (of the 800-pixel reference) below which content moves
    bool pullUp = false;

    void Configure(engine::Params& params) override;
    void Start() override;
    void FixedUpdate() override;
    std::span<const engine::NamedMethod> NamedMethods() const override;

    void ButtonClick();
    void ButtonDown();
    void ButtonUp();

private:
    void CloseOtherRows();
    std::string listPath_, parentPath_, scrollPath_;
};
