#pragma once
// The two kinds of in-run panel the game state creates and finds: the timer panel of a
// power-up in force and the button that spends an owned head start or score booster.
#include "ui/ButtonItemBuy.h"
#include "ui/PanelShowUseItem.h"
