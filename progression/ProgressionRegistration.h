#pragma once
// The shop and the characters page: top-level templates in content/ui (shopitems.json,
// constructhero.json) that the main page places under its canvas and publishes into
// containShopItem and containHeroConstruct; their catalogue is the characters' content.

// Lets templates name the shop's and the characters page's components.
void RegisterProgressionComponents();
