#pragma once
// The reading direction of the interface. In a right-to-left interface the canvas mirrors
// every rectangle across its parent (anchors, pivot and offsets together), so rows and grids
// run from the right, a dialog's close button moves to its left corner and a slider grows
// from the right; labels align to the right where they would align to the left, images that
// point (arrows) turn round and horizontal fills run from the other side. The text inside a
// label keeps its own order: numbers and Latin words still read left to right. An object with
// `keepDirection` on its RectTransform, and everything below it, is laid out left to right.
//
// The game names the direction through a source the canvas asks at each layout (the engine
// knows no languages); without one the interface reads left to right.
namespace engine {

enum class LayoutDirection { LeftToRight, RightToLeft };

using LayoutDirectionSource = LayoutDirection (*)();
// nullptr restores left to right.
void SetLayoutDirectionSource(LayoutDirectionSource source);
LayoutDirection InterfaceDirection();

} // namespace engine
