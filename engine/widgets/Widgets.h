#pragma once
// The interface toolkit in one include: a Canvas at the root of each interface, objects with
// RectTransforms below it, and on them labels, images, buttons, toggles, sliders, input fields,
// scroll views, layout groups and effects. Game code sets the widgets' fields; the canvas lays
// them out in reference pixels of a 480 x 800 screen, hands them the pointer and draws them.
// Showing and hiding a page or dialog is its object's active flag; headless runs keep the same
// layout and draw list, with no pixels.
#include "engine/widgets/Canvas.h"
#include "engine/widgets/DialogAnimation.h"
#include "engine/widgets/Effects.h"
#include "engine/widgets/Graphics.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/LayoutGroups.h"
#include "engine/widgets/RectTransform.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/Selectables.h"
#include "engine/widgets/Sprites.h"

namespace engine {

// Lets templates name the widget components: "Canvas", "RectTransform", "Label", "Image",
// "Button", "Toggle", "Slider", "InputField", "ScrollView", "VerticalLayout",
// "HorizontalLayout", "GridLayout", "LayoutElement", "PanelShadow", "VertexGradient".
void RegisterWidgetComponents();

} // namespace engine
