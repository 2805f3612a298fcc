#pragma once
// A board of the catalogue: its code, price, description card and sale badge. The board's
// template also carries its deck (MeshRenderer) and where it sits on each body (ItemAddHero).
#include <string>

#include "engine/scene/Component.h"

class SkisController : public engine::Component {
public:
    std::string idSkis = "001";
    float costSkis = 0;
    int noteSkis = 0;       // entry of the heroInfoHoverboard cards
    std::string iconSale;   // badge sprite; empty for none

    void Configure(engine::Params& params) override;
};
