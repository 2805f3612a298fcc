// Row and opponent pictures from the web: only http(s) addresses are asked for, with the
// picture limits; what arrives is shown as a square of at most 128 pixels, and any failure
// keeps the placeholder.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/loop/GameLoop.h"
#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/web/WebBackend.h"
#include "engine/widgets/Sprites.h"
#include "engine/widgets/Widgets.h"
#include "online/WebPicture.h"
#include "tests/support/TempPath.h"

namespace {

using engine::web::Reply;

// Makes a real PNG by writing a uniform image to a temporary folder and reading it back. The
// returned text is built before the stream and the folder are destroyed. The cast comes before the
// multiplication so that the byte count is worked out in size_t.
std::string PngText(int width, int height) {
    engine::render::Image image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 200)};
    testsupport::TempFolder folder("web-picture");
    engine::render::WritePng(folder.path() / "p.png", image);
    std::ifstream in(folder.path() / "p.png", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(WebPicture, OnlyWebAddressesAreAskedForWithThePictureLimitsAndFailuresKeepThePlaceholder) {
    // The picture 2100 pixels wide is a valid PNG but too large to show, so it tests the size
    // check and not the decoder. An address missing from this table makes at() throw, so an
    // unexpected request cannot pass unnoticed.
    std::map<std::string, Reply> replies = {
        {"http://p/ok.png", Reply::Ok(PngText(300, 200))},
        {"https://p/huge.png", Reply::Ok(PngText(2100, 10))},
        {"http://p/text", Reply::Ok("not a picture")},
        {"http://p/gone", Reply::Failure(engine::web::Status::httpError, "HTTP 404", 404)},
    };
    auto& web = engine::web::UseScripted([&](const engine::web::Outgoing& out) { return std::optional(replies.at(out.url)); });
    engine::Scene scene;
    engine::GameLoop loop{scene};
    const struct {
        std::string address;
        bool asked;
        bool shown;
    } cases[] = {
        {"Null", false, false},          {"", false, false},           {"file:///etc/passwd", false, false},
        {"http://p/ok.png", true, true}, {"https://p/huge.png", true, false}, {"http://p/text", true, false},
        {"http://p/gone", true, false},
    };
    for (const auto& c : cases) {
        engine::GameObject* avatar = scene.CreateObject("Avatar");
        avatar->AddComponent<engine::Image>()->sprite = "icon/player";
        // Taken before the load, this count is also the index of the request the case makes, if it
        // makes one.
        const std::size_t sent = web.sent().size();
        LoadPictureOn(avatar, c.address);
        // A few frames let the reply arrive and the sprite change; a picture that fails must leave
        // the placeholder through all of them.
        for (int i = 0; i < 3; ++i) loop.Frame(engine::GameLoop::kVirtualFrame);
        EXPECT_EQ(web.sent().size() - sent, c.asked ? 1u : 0u) << c.address;
        const std::string sprite = avatar->GetComponent<engine::Image>()->sprite;
        EXPECT_EQ(sprite != "icon/player", c.shown) << c.address;
        if (c.shown) {
            const engine::Sprite* shown = engine::Sprites().Find(sprite);
            ASSERT_TRUE(shown);
            // The source is 300 by 200, so both sides equal to 128 shows that it was made square
            // as well as smaller.
            EXPECT_EQ(shown->bitmap->width, 128);
            EXPECT_EQ(shown->bitmap->height, 128);
            // A new address puts the placeholder back until it arrives.
            LoadPictureOn(avatar, "http://p/gone");
            EXPECT_EQ(avatar->GetComponent<engine::Image>()->sprite, "icon/player");
            EXPECT_FALSE(engine::Sprites().Find(sprite)) << "the old picture's sprite is let go";
        }
        if (c.asked) {
            // The index still names this case's own request, even where the check above has loaded
            // a second address since.
            EXPECT_EQ(web.sent()[sent].limits.maxRedirects, 3);
            EXPECT_EQ(web.sent()[sent].limits.maxReplyBytes, 1024u * 1024u);
            EXPECT_EQ(web.sent()[sent].limits.totalSeconds, 10);
        }
    }
    // The scripted backend's function refers to the local replies, so it must be replaced before
    // they go out of scope.
    engine::web::UseBackend(nullptr);
}

TEST(WebPicture, APictureForAHiddenRowIsShownWhenTheRowShows) {
    engine::web::UseScripted([](const engine::web::Outgoing&) { return std::optional(Reply::Ok(PngText(64, 64))); });
    engine::Scene scene;
    engine::GameLoop loop{scene};
    engine::GameObject* tab = scene.CreateObject("Tab");
    engine::GameObject* avatar = scene.CreateObject("Avatar", tab);
    avatar->AddComponent<engine::Image>()->sprite = "icon/player";
    // Hiding the parent hides the avatar too, though its own active flag is untouched, as for a
    // row on a tab that is not open.
    tab->SetActive(false);
    LoadPictureOn(avatar, "http://p/a.png");
    for (int i = 0; i < 3; ++i) loop.Frame(engine::GameLoop::kVirtualFrame);
    EXPECT_EQ(avatar->GetComponent<engine::Image>()->sprite, "icon/player");
    tab->SetActive(true);
    // The address is not given again: the picture asked for while the row was hidden has to appear
    // by itself once the tab is active.
    for (int i = 0; i < 3; ++i) loop.Frame(engine::GameLoop::kVirtualFrame);
    EXPECT_NE(avatar->GetComponent<engine::Image>()->sprite, "icon/player");
    engine::web::UseBackend(nullptr);
}

} // namespace
