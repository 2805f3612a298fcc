#pragma once
// Inside the text module only: the FreeType and HarfBuzz objects behind a face. The headers
// of those libraries stay out of everything that game code includes.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <string>

#include "engine/text/Fonts.h"

namespace engine::text {

struct FontLibrary::Face {
    std::string family;
    std::string file;
    bool bold = false;
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;   // scaled to font units: positions divide by unitsPerEm
    float unitsPerEm = 1000;
    int ftPixelSize = 0;       // the size FreeType is set to now
    FaceMetrics metrics;
};

} // namespace engine::text
