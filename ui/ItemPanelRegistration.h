#pragma once
// Makes the in-run item panels nameable in object templates ("PanelShowUseItem",
// "ButtonItemBuy", "ButtonDownItem", "ItemPanelStack") and hands the run's life cycle the
// hero's power-up reset for revivals. Start-up calls it once, before templates load.
void RegisterItemPanelComponents();
