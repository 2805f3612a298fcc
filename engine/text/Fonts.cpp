/*
 * Turns font list names into fallback chains and finds the face that can draw a character. A chain
 * starts as a list of family names; a family is searched for through fontconfig and opened in
 * FreeType and HarfBuzz only when a lookup reaches it. Opened faces are shared by all chains and
 * addressed by their index in one list, and failed searches are remembered as well. The caches are
 * filled without locking.
 */
#include "engine/text/Fonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/text/FaceHandles.h"

namespace engine::text {

// Both values are negative, so `HasGlyph` turns them away like any other bad id. They differ so
// that a family already searched for in vain is not searched for again.
constexpr int kUnresolved = -2;
constexpr int kMissing = -1;

// One family of a chain and the face it resolved to (kUnresolved until first asked).
struct FaceSlot {
    std::string family;
    int face = kUnresolved;
};

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The lambda takes unsigned char because `std::tolower` is undefined for negative values,
    // which bytes above 127 can be as plain char.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// A language as the shaper knows it; the game's own two-letter codes map to their languages.
std::string NormalisedLanguage(std::string_view code) {
    const std::string lower = Lower(code);
    static const std::map<std::string, std::string, std::less<>> gameCodes{
        {"jp", "ja"}, {"kr", "ko"}, {"cn", "zh"}, {"sa", "ar"}, {"vn", "vi"}};
    // "JP" becomes "jp" and then "ja"; a code outside the table, such as "DE", is only lowered to
    // "de".
    const auto it = gameCodes.find(lower);
    return it == gameCodes.end() ? lower : it->second;
}

// The Han faces in the order that gives this language its own glyph forms.
std::vector<std::string> HanFaces(const std::string& language) {
    if (language == "ko") return {"Noto Sans CJK KR", "Noto Sans CJK JP", "Noto Sans CJK SC"};
    if (language == "zh") return {"Noto Sans CJK SC", "Noto Sans CJK JP", "Noto Sans CJK KR"};
    // Every other language, and an empty one, takes the Japanese order.
    return {"Noto Sans CJK JP", "Noto Sans CJK KR", "Noto Sans CJK SC"};
}

} // namespace

class FontChain {
public:
    std::string language;
    bool bold = false;
    // Mutable because chains are handed out as const while lookups still fill in the faces.
    mutable std::vector<FaceSlot> slots;
};

const std::string& ChainLanguage(const FontChain& chain) { return chain.language; }

std::string FontListFor(char role, std::string_view language) {
    std::string name(1, role);
    if (!language.empty()) name += "/" + std::string(language);
    return name;
}

struct FontLibrary::Impl {
    FT_Library ft = nullptr;
    FcConfig* config = nullptr;
    // A face id is an index into this list. Faces are only ever appended, so an id stays valid as
    // long as the library.
    std::vector<std::unique_ptr<Face>> faces;
    // Keyed by the name as given: "B/JP" and "B/ja" make two equal chains, which still share their
    // faces through `opened`.
    std::map<std::string, std::unique_ptr<FontChain>, std::less<>> chains;
    std::map<std::string, int, std::less<>> opened;  // "family|bold" -> face id or kMissing
    std::set<std::string, std::less<>> warnedNames;
    bool warnedNoFonts = false;

    // Finds a face through fontconfig. fontconfig always answers with some font, so the
    // answer only counts when its family is the one asked for.
    int Open(const std::string& family, bool bold) {
        const std::string key = family + (bold ? "|bold" : "|regular");
        if (const auto it = opened.find(key); it != opened.end()) return it->second;
        int& id = opened[key];
        // Recorded as missing before anything is tried, so every early return below leaves the
        // failure cached and its log line appears once per family and weight. `id` refers into the
        // map and is overwritten on success.
        id = kMissing;
        if (!config || !ft) return id;

        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
        // The configuration's rules and the defaults must be applied to the pattern before
        // `FcFontMatch`, which expects a completed one.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        FcPatternDestroy(pattern);
        if (!match) return id;

        bool sameFamily = false;
        FcChar8* name = nullptr;
        // A font can carry several family names, for instance in different languages; one match,
        // ignoring case, is enough.
        for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &name) == FcResultMatch; ++n)
            sameFamily = sameFamily || Lower(reinterpret_cast<const char*>(name)) == Lower(family);
        FcChar8* file = nullptr;
        // One font file can hold several faces. The same index goes to FreeType and HarfBuzz, so
        // that the glyph numbers of one mean the same glyphs in the other.
        int index = 0;
        const bool located = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // Copied now because `file` points into `match`, which is destroyed next.
        const std::string path = located ? reinterpret_cast<const char*>(file) : "";
        FcPatternDestroy(match);
        if (!sameFamily || path.empty()) {
            log::Info("font '{}' is not installed; its characters fall back to the next face", family);
            return id;
        }

        auto face = std::make_unique<Face>();
        face->family = family;
        face->file = path;
        face->bold = bold;
        if (FT_New_Face(ft, path.c_str(), index, &face->ft) != 0) {
            log::Warn("font file '{}' does not open; skipped", path);
            return id;
        }
        FT_Select_Charmap(face->ft, FT_ENCODING_UNICODE);
        hb_blob_t* blob = hb_blob_create_from_file(path.c_str());
        hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(index));
        // HarfBuzz objects are reference counted: the face holds the blob and the font holds the
        // face, so the local references are dropped as soon as they are passed on.
        hb_blob_destroy(blob);
        face->unitsPerEm = static_cast<float>(std::max(1u, hb_face_get_upem(hbFace)));
        face->hb = hb_font_create(hbFace);
        hb_face_destroy(hbFace);
        const int upem = static_cast<int>(face->unitsPerEm);
        hb_font_set_scale(face->hb, upem, upem);
        hb_font_extents_t extents{};
        // Stored per pixel of font size: an ascender of 1069 in a face of 1000 units per em
        // becomes 1.069. A face without horizontal extents keeps the defaults of `FaceMetrics`.
        if (hb_font_get_h_extents(face->hb, &extents)) {
            face->metrics.ascender = extents.ascender / face->unitsPerEm;
            face->metrics.descender = extents.descender / face->unitsPerEm;
            face->metrics.lineGap = extents.line_gap / face->unitsPerEm;
        }
        id = static_cast<int>(faces.size());
        faces.push_back(std::move(face));
        return id;
    }

    int Resolve(const FontChain& chain, FaceSlot& slot) {
        if (slot.face == kUnresolved) slot.face = Open(slot.family, chain.bold);
        return slot.face;
    }

    ~Impl() {
        // Faces go before the FreeType library that they belong to, and the configuration before
        // fontconfig itself is shut down.
        for (auto& face : faces) {
            hb_font_destroy(face->hb);
            FT_Done_Face(face->ft);
        }
        if (ft) FT_Done_FreeType(ft);
        if (config) FcConfigDestroy(config);
        FcFini();
    }
};

FontLibrary::FontLibrary() : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->ft) != 0) {
        impl_->ft = nullptr;
        log::Error("FreeType does not start: no text will be drawn");
    }
    impl_->config = FcInitLoadConfigAndFonts();
    if (!impl_->config) log::Error("fontconfig does not start: no text will be drawn");
}

FontLibrary::~FontLibrary() = default;

FontLibrary& Fonts() {
    static FontLibrary library;
    return library;
}

const FontChain& FontLibrary::Chain(std::string_view fontList) {
    // Chains are held by pointer and not erased, so the returned reference stays good while later
    // names are added.
    if (const auto it = impl_->chains.find(fontList); it != impl_->chains.end()) return *it->second;

    const std::size_t slash = fontList.find('/');
    // Without a slash the whole name is the role; "A/ja" splits into "A" and "ja".
    const std::string_view role = fontList.substr(0, slash);
    const std::string language = slash == std::string_view::npos ? "" : NormalisedLanguage(fontList.substr(slash + 1));
    auto chain = std::make_unique<FontChain>();
    if (role != "A" && role != "B") {
        if (impl_->warnedNames.insert(std::string(fontList)).second)
            log::Warn("font list '{}' is not \"A\" or \"B\" (optionally with \"/language\"); using \"B\"", fontList);
    }
    // An unknown role ends up regular, which is what makes it list "B"; its language is kept.
    chain->bold = role == "A";
    chain->language = language;
    std::vector<std::string> families{"Noto Sans", "Noto Sans Arabic"};
    for (std::string& han : HanFaces(language)) families.push_back(std::move(han));
    families.push_back("DejaVu Sans");
    for (std::string& family : families) chain->slots.push_back({std::move(family)});
    return *impl_->chains.emplace(std::string(fontList), std::move(chain)).first->second;
}

bool FontLibrary::HasGlyph(int face, char32_t character) const {
    if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return false;
    // FreeType answers 0, the missing-glyph index, for a character the face does not map.
    return FT_Get_Char_Index(impl_->faces[face]->ft, character) != 0;
}

int FontLibrary::FaceFor(const FontChain& chain, char32_t character, int preferred) {
    // With the default of -1 this test fails and the search starts at the head of the chain.
    if (HasGlyph(preferred, character)) return preferred;
    // Families are opened only as far as the search goes, so text covered by the first face does
    // not load the large Han fonts.
    for (FaceSlot& slot : chain.slots) {
        const int face = impl_->Resolve(chain, slot);
        if (HasGlyph(face, character)) return face;
    }
    return -1;
}

int FontLibrary::PrimaryFace(const FontChain& chain) {
    for (FaceSlot& slot : chain.slots)
        if (const int face = impl_->Resolve(chain, slot); face >= 0) return face;
    if (!impl_->warnedNoFonts) log::Error("no font of the chain is installed: text shows nothing");
    impl_->warnedNoFonts = true;
    return -1;
}

const FaceMetrics& FontLibrary::Metrics(int face) const {
    // Without a face, text is still measured with the default metrics: 0.8 + 0.2 + 0 gives a
    // height of 1 per pixel of size.
    static const FaceMetrics fallback;
    if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return fallback;
    return impl_->faces[face]->metrics;
}

std::string FontLibrary::FaceName(int face) const {
    if (face < 0 || face >= static_cast<int>(impl_->faces.size())) return "(none)";
    const Face& f = *impl_->faces[face];
    return f.family + (f.bold ? " Bold" : "");
}

// A negative id turns into a huge index, so `at` throws for it as for any id out of range.
FontLibrary::Face& FontLibrary::face(int id) const { return *impl_->faces.at(static_cast<std::size_t>(id)); }

} // namespace engine::text
