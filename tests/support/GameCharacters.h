#pragma once
// The game's character content, loaded once per test program: after the whole game's
// registration (the run calls the interface through hooks it fills) and the figures, which
// give the heroes their bones, where the worn models hang.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "app/GameComponents.h"
#include "engine/base/Content.h"
#include "engine/render/RenderContent.h"
#include "run/CharacterContent.h"

namespace testsupport {

inline const CharacterContent& GameCharacters() {
    static const std::unique_ptr<CharacterContent> content = [] {
        RegisterGameComponents();
        EXPECT_EQ(engine::render::LoadRenderContent(engine::content::Folder()), "");
        std::string error;
        auto loaded = LoadCharacterContent(engine::content::Folder() / "characters" / "characters.json", error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }();
    if (!content) throw std::runtime_error("no character content");
    return *content;
}

} // namespace testsupport
