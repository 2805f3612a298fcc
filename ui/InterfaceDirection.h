#pragma once
// The interface reads in the direction of the current language's script: right to left in
// Arabic, left to right in the others. Registration hands this to the canvases
// (engine/widgets/LayoutDirection.h), which ask at every layout, so a language change mirrors
// the screens on view at once.
#include "engine/widgets/LayoutDirection.h"

engine::LayoutDirection LanguageDirection();
