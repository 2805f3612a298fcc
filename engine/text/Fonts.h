#pragma once
// Fonts, found through fontconfig among the system's Noto and DejaVu fonts, and the fallback
// chains that labels name.
//
// A font list is named "A" (titles, buttons, captions: bold) or "B" (running text: regular),
// optionally followed by a language: "A/ja", "B/ar". The language orders the Han faces (a
// Japanese text takes Japanese glyph forms, a Chinese one simplified Chinese forms) and is
// handed to the shaper. The two-letter codes of the game's language list are accepted too
// ("JP", "KR", "CN", "SA", "VN"). Every chain is: Noto Sans, Noto Sans Arabic, the three Noto
// Sans CJK faces, DejaVu Sans; a face that is not installed is skipped, and each character
// takes the first face of the chain that has it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::text {

// Vertical metrics of a face, per pixel of font size (ascender up, descender negative).
struct FaceMetrics {
    float ascender = 0.8f;
    float descender = -0.2f;
    float lineGap = 0;
    float height() const { return ascender - descender + lineGap; }
};

class FontChain;

class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The chain behind a font list name; an unknown name gives list "B" (with one log line).
    const FontChain& Chain(std::string_view fontList);
    // The face of the chain that has this character, or -1. `preferred` (a face id or -1) is
    // taken when it has the character: spaces and punctuation stay in the face of the text
    // around them.
    int FaceFor(const FontChain& chain, char32_t character, int preferred = -1);
    // The chain's first face that is installed (-1 when none is).
    int PrimaryFace(const FontChain& chain);
    bool HasGlyph(int face, char32_t character) const;

    const FaceMetrics& Metrics(int face) const;
    // "Noto Sans CJK JP Bold" and the like, for logs and tests.
    std::string FaceName(int face) const;

    // Inside the text module: the FreeType and HarfBuzz objects of a face (FaceHandles.h).
    struct Face;
    Face& face(int id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The process's font library (opened on first use).
FontLibrary& Fonts();

// "A" or "B" with a language, as a label names it.
std::string FontListFor(char role, std::string_view language);

// A chain's language as the shaper wants it ("ja", "ar", ...; empty when none).
const std::string& ChainLanguage(const FontChain& chain);

} // namespace engine::text
