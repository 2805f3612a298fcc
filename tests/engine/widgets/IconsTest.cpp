// The item icons the game's resource list names exist as sprites and each shows a shape of
// its own: solid in places, clear in others, and no two alike.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/widgets/Sprites.h"

namespace {

// The icon names of the resource list in the game scene's content.
std::vector<std::string> ContentIcons() {
    std::ifstream in(std::string(SKYLINE_CONTENT_DIR) + "/ui/maingame.json");
    const nlohmann::json scene = nlohmann::json::parse(in);
    std::vector<std::string> names;
    const auto visit = [&](const nlohmann::json& node, const auto& self) -> void {
        for (const auto& component : node.value("components", nlohmann::json::array()))
            if (component.value("type", "") == "ListResourcesGame") {
                for (const auto& name : component.at("listIconItem")) names.push_back(name);
                names.push_back(component.at("iconHeadStart"));
                names.push_back(component.at("iconScoreBooster"));
            }
        for (const auto& child : node.value("children", nlohmann::json::array())) self(child, self);
    };
    visit(scene, visit);
    return names;
}

TEST(ItemIcons, EveryIconTheContentNamesIsADistinctShape) {
    const std::vector<std::string> names = ContentIcons();
    ASSERT_EQ(names.size(), 8u);
    std::set<std::vector<bool>> shapes;
    for (const std::string& name : names) {
        const engine::Sprite* sprite = engine::Sprites().Find(name);
        ASSERT_NE(sprite, nullptr) << name;
        // A coarse 8 x 8 mask of where the icon is solid.
        std::vector<bool> mask;
        int solid = 0;
        for (int my = 0; my < 8; ++my)
            for (int mx = 0; mx < 8; ++mx) {
                const int x = static_cast<int>(sprite->rect.x + (mx + 0.5f) * sprite->rect.z / 8);
                const int y = static_cast<int>(sprite->rect.y + (my + 0.5f) * sprite->rect.w / 8);
                const bool on = sprite->bitmap->Row(y)[x * 4 + 3] > 128;
                mask.push_back(on);
                solid += on;
            }
        EXPECT_GT(solid, 6) << name << " is nearly empty";
        EXPECT_LT(solid, 58) << name << " fills its square";
        EXPECT_TRUE(shapes.insert(mask).second) << name << " looks like another icon";
    }
}

} // namespace
