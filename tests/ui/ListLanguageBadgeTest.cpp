// The language list tells its entries apart at a glance: each has a badge of its own colour
// with the language's short code, and only the language in use carries the mark.
#include <set>

#include "core/Languages.h"
#include "tests/ui/PageMainGameFixture.h"
#include "core/SlotHelpers.h"

namespace {

using pagetest::PageTest;

TEST_F(PageTest, TheLanguageListShowsABadgePerLanguageAndMarksTheCurrentOne) {
    Open();
    for (const int current : {7, 0}) {
        languages::ChangeLanguage(current);
        page->ButtonSettingClick();
        slots::CallOn(page->mesSetting, "ButtonLanguageClick");
        RunFrames(30);
        std::set<std::string> codes;
        std::set<std::tuple<float, float, float>> colors;
        int marked = 0;
        for (engine::GameObject* entry : page->listLanguageBox->FindDescendant("Content")->children()) {
            const int index = entry->GetComponent<ButtonLanguage>()->indexLang;
            engine::GameObject* badge = entry->Find("Avatar");
            EXPECT_EQ(TextOf(badge->Find("Code")), languages::listLangShort[static_cast<std::size_t>(index)]);
            const glm::vec4 c = badge->GetComponent<engine::Image>()->color;
            colors.insert({c.r, c.g, c.b});
            codes.insert(TextOf(badge->Find("Code")));
            const bool isMarked = Shown(entry->FindDescendant("Current"));
            EXPECT_EQ(isMarked, index == current) << "entry " << index;
            marked += isMarked;
        }
        EXPECT_EQ(codes.size(), languages::kCount);
        EXPECT_EQ(colors.size(), languages::kCount) << "no two badges alike";
        EXPECT_EQ(marked, 1);
        page->listLanguageBox->SetActive(false);
        page->mesSetting->SetActive(false);
    }
}

} // namespace
