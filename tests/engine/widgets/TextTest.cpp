// Text from UTF-8 to glyph quads: decoding, colour mark-up, fonts per language, Arabic shaping
// and right-to-left order, line breaking, alignment, best fit, the glyph atlas, and glyph
// coverage of interface texts in all eleven languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/text/Coverage.h"
#include "engine/text/Fonts.h"
#include "engine/text/Utf8.h"
#include "tests/engine/widgets/TextFixture.h"

namespace {

using namespace engine::text;
using texttest::GlyphIds;
using texttest::QuadOf;

// ---- UTF-8 ----

TEST(Utf8, MalformedBytesBecomeOneReplacementEach) {
    // The name does double duty: it labels failures, and the check in the loop picks out the one
    // valid case by it.
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string decoded;
    };
    // One U+FFFD stands for each bad byte, not for each bad sequence: E6 97, cut short, gives two,
    // and ED A0 80, which would encode a surrogate, gives three. The literal "a\x80" "b" is split
    // because a hex escape takes in every hex digit after it, so the b would be read as part of
    // it.
    const Case cases[] = {
        {"plain", "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80", U"aé日😀"},
        {"lone continuation", "a\x80" "b", U"a\uFFFDb"},
        {"truncated at the end", "a\xE6\x97", U"a\uFFFD\uFFFD"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"invalid lead", "\xFF" "x", U"\uFFFDx"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8(c.bytes), c.decoded) << c.name;
        // Only the case named "plain" counts as valid UTF-8, so renaming it or adding a second
        // valid case means changing this condition too.
        EXPECT_EQ(IsValidUtf8(c.bytes), std::string_view(c.name) == "plain") << c.name;
        // Boundaries walk the same steps forwards and backwards.
        std::vector<std::size_t> forward{0}, backward{c.bytes.size()};
        while (forward.back() < c.bytes.size()) forward.push_back(NextCodePoint(c.bytes, forward.back()));
        while (backward.back() > 0) backward.push_back(PreviousCodePoint(c.bytes, backward.back()));
        // The backward walk was gathered from the end down to 0, so it is turned round before
        // comparing. For "a", 80, "b" both lists should be 0, 1, 2, 3. Both walks end only because
        // each step moves on by at least one byte.
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(forward, backward) << c.name;
        // There is one boundary more than there are characters. The plain case takes 1 + 2 + 3 + 4
        // bytes, giving boundaries 0, 1, 3, 6, 10 for its four characters. Stepping, decoding and
        // counting must agree on malformed bytes as well.
        EXPECT_EQ(forward.size() - 1, c.decoded.size()) << c.name;
        EXPECT_EQ(CountCodePoints(c.bytes), c.decoded.size()) << c.name;
    }
    // U+FFFD in the decoded text is therefore no proof of bad input; validity has to be judged
    // from the bytes.
    EXPECT_TRUE(IsValidUtf8("\xEF\xBF\xBD")); // a replacement character sent as one
    // The narrow literal is compared byte for byte with the encoder's output, so the test relies
    // on narrow literals being compiled as UTF-8.
    EXPECT_EQ(EncodeUtf8(U"Tiếng Việt 日本語 عربى"), "Tiếng Việt 日本語 عربى");
}

// ---- mark-up ----

TEST(Markup, TagsBecomeColourRunsOverThePlainText) {
    // The colours are compared exactly below, so each fraction is written as a byte over 255 in
    // float: A5 in the mark-up is 165, and an alpha of 80 is 128.
    const glm::vec4 lime{0, 1, 0, 1}, orange{1, 165 / 255.0f, 0, 1}, red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // A half-open range of character positions in the plain text, counted after the tags are gone:
    // in "use HOVERBOARD" the word covers 4 up to but not including 14.
    struct Run {
        std::size_t start, end;
        glm::vec4 color;
    };
    struct Case {
        const char* text;
        std::u32string plain;
        std::vector<Run> runs;
    };
    // Runs do not overlap: a nested tag splits the outer one, so red a, blue b, red c come out as
    // three runs, and closing the inner tag brings the outer colour back. In the unclosed case the
    // break counts as a character, so the run starts at 16 and ends at 25, the length of the text.
    const Case cases[] = {
        {"use <color=lime>HOVERBOARD</color>", U"use HOVERBOARD", {{4, 14, lime}}},
        {"You get <color=#FFA500>5000</color> coins", U"You get 5000 coins", {{8, 12, orange}}},
        {"<color=#FF000080>half</color>", U"half", {{0, 4, {1, 0, 0, 128 / 255.0f}}}},
        {"<color=\"blue\">q</color>", U"q", {{0, 1, blue}}},
        {"<color=red>a<color=blue>b</color>c</color>", U"abc", {{0, 1, red}, {1, 2, blue}, {2, 3, red}}},
        {"Gorgeous moves!\n<color=lime>Let's GO!", U"Gorgeous moves!\nLet's GO!", {{16, 25, lime}}},  // unclosed: to the end
        {"<color=zzz>x</color>", U"<color=zzz>x</color>", {}},   // unknown colour: literal
        {"a </color> b", U"a </color> b", {}},                    // stray close: literal
        {"5 < 6 and <color=", U"5 < 6 and <color=", {}},
    };
    for (const Case& c : cases) {
        const StyledText styled = ParseMarkup(c.text);
        EXPECT_EQ(styled.text, c.plain) << c.text;
        // The counts must match before the loop indexes both lists. Text without a colour has no
        // run, so a literal tag is expected to leave the list empty.
        ASSERT_EQ(styled.colors.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < c.runs.size(); ++i) {
            EXPECT_EQ(styled.colors[i].start, c.runs[i].start) << c.text;
            EXPECT_EQ(styled.colors[i].end, c.runs[i].end) << c.text;
            EXPECT_EQ(styled.colors[i].color, c.runs[i].color) << c.text;
        }
    }
    // Off, the tags are text.
    EXPECT_EQ(ParseMarkup("<color=red>x</color>", false).text, U"<color=red>x</color>");
}

TEST(Markup, ColouredGlyphsKeepTheirColourThroughLayout) {
    // Positions count through the line break: "Double tap to" fills 0 to 12, the break is 13, "use
    // " takes 14 to 17, and the coloured word starts at 18 on the second line.
    const TextLayout laid = LayoutText("Double tap to\nuse <color=lime>HOVERBOARD</color>", "B", {}, {400, 200});
    ASSERT_EQ(laid.lines.size(), 2u);
    int lime = 0, plain = 0;
    for (const GlyphQuad& q : laid.quads) {
        const bool inWord = q.cluster >= 18 && q.cluster < 28;  // "HOVERBOARD" in the plain text
        EXPECT_EQ(q.marked, inWord) << "cluster " << q.cluster;
        if (inWord) {
            // The tag's colour replaces the white passed in, but the passed alpha of 0.5 still
            // shows, so a coloured word fades along with the rest of its label.
            EXPECT_EQ(TextLayout::ColorOf(q, {1, 1, 1, 0.5f}), glm::vec4(0, 1, 0, 0.5f));
        }
        (inWord ? lime : plain) += 1;
    }
    // Spaces and the line break give no quads, so the counts are letters alone: 10 in the word,
    // and 6 + 3 + 2 + 3 outside it. A ligature in the chosen face would lower them.
    EXPECT_EQ(lime, 10);
    EXPECT_EQ(plain, 14);  // "Double tap to" and "use" without their spaces
}

// ---- fonts and shaping ----

// The face that shows a text's first character.
std::string FirstFace(std::string_view text, std::string_view fontList) {
    // The at() calls throw when there is no paragraph or run, so an empty result fails the test
    // instead of reading out of range.
    const ShapedText shaped = ShapeText(text, fontList);
    return Fonts().FaceName(shaped.paragraphs.at(0).runs.at(0).face);
}

// The letter of the font list sets the weight, with A expecting the bold faces and B the regular
// ones. The part after the slash matters where one character belongs to several languages.
TEST(Fonts, EachScriptTakesItsFaceAndHanFollowsTheLanguage) {
    struct Case {
        const char* text;
        const char* fontList;
        const char* face;
    };
    // The same two Han characters expect the SC face under zh and CN but the JP face under ja, so
    // the text alone cannot decide. Both the lower-case codes and the game's upper-case ones must
    // be understood.
    const Case cases[] = {
        {"Tap to play", "A", "Noto Sans Bold"},
        {"Tiếng Việt", "B/vi", "Noto Sans"},
        {"Русский", "B/ru", "Noto Sans"},
        {"عربى", "A/ar", "Noto Sans Arabic Bold"},
        {"한국어", "B/ko", "Noto Sans CJK KR"},
        {"中文", "B/zh", "Noto Sans CJK SC"},
        {"中文", "B/CN", "Noto Sans CJK SC"},  // the game's own language code
        {"中文", "B/ja", "Noto Sans CJK JP"},
        {"日本語", "A/JP", "Noto Sans CJK JP Bold"},
    };
    for (const Case& c : cases) EXPECT_EQ(FirstFace(c.text, c.fontList), c.face) << c.text << " in " << c.fontList;
}

TEST(Shaping, ArabicLettersJoinAndReadRightToLeft) {
    const std::string line = "مرحبا بالعالم";  // "hello world"
    const ShapedText shaped = ShapeText(line, "B/ar");
    ASSERT_EQ(shaped.missingCharacters, 0u);
    ASSERT_EQ(shaped.paragraphs.size(), 1u);
    // In the Unicode bidirectional algorithm even levels run left to right and odd ones right to
    // left, so 1 is the plain right-to-left paragraph.
    EXPECT_EQ(shaped.paragraphs[0].baseLevel, 1) << "an Arabic line is a right-to-left paragraph";

    // Every letter shows a joining form: its glyph differs from the letter shaped alone.
    const std::u32string letters = shaped.styled.text;
    // Both counters are needed: total shows that each letter was visited, joined that its form
    // changed.
    int joined = 0, total = 0;
    for (const ShapedRun& run : shaped.paragraphs[0].runs)
        for (const ShapedGlyph& g : run.glyphs) {
            // A glyph's cluster is the index of its character in the plain text, which ties it
            // back to its letter whatever order the glyphs come in.
            if (letters[g.cluster] == U' ') continue;
            // The single letter is shaped with the same font list, since glyph ids can be compared
            // only within one face. With no neighbours it takes its isolated form.
            const ShapedText alone = ShapeText(EncodeUtf8(letters.substr(g.cluster, 1)), "B/ar");
            ++total;
            joined += GlyphIds(alone).at(0) != g.id;
        }
    // The two words have 5 and 7 letters with a glyph each. There is no lam followed by alef here,
    // a pair that fonts commonly draw as one glyph; a text containing it could give a smaller
    // count.
    EXPECT_EQ(total, 12);
    EXPECT_EQ(joined, total);

    // Laid out, the first letter stands at the right end and each next one further left.
    const TextLayout laid = LayoutText(shaped, {}, {400, 60});
    // Starts beyond any real position so that the first letter passes. The loop then goes through
    // the letters in reading order, and each left edge must lie left of the one before.
    float previousX = 1e9f;
    for (std::uint32_t c = 0; c < letters.size(); ++c) {
        if (letters[c] == U' ') continue;
        const GlyphQuad* q = QuadOf(laid, c);
        ASSERT_NE(q, nullptr) << c;
        EXPECT_LT(q->min.x, previousX) << "letter " << c;
        previousX = q->min.x;
    }
    EXPECT_TRUE(laid.lines[0].rightToLeft);
}

TEST(Shaping, NumbersAndLatinKeepTheirOrderInsideArabic) {
    // "you have 25 keys": the words go right to left, the number left to right.
    const TextLayout arabic = LayoutText("لديك 25 مفتاح", "B/ar", {}, {400, 60});
    // Quads are looked up by character position in the stored text, not by place on screen: the
    // first word is 0 to 3, the digits are 5 and 6, and the last word is 8 to 12.
    const GlyphQuad *two = QuadOf(arabic, 5), *five = QuadOf(arabic, 6), *first = QuadOf(arabic, 0), *last = QuadOf(arabic, 12);
    // QuadOf gives null for a character without a quad, so all four are checked before they are
    // dereferenced.
    ASSERT_TRUE(two && five && first && last);
    EXPECT_LT(two->min.x, five->min.x);
    // With the check after it, this fixes the order on screen from left to right: the last word,
    // 25, the first word.
    EXPECT_GT(first->min.x, two->min.x);
    EXPECT_LT(last->min.x, two->min.x);

    // A Latin line with an Arabic word: the Latin first, at the left; the word reversed.
    const TextLayout mixed = LayoutText("Score: 120 نقطة", "B", {}, {400, 60});
    EXPECT_FALSE(mixed.lines[0].rightToLeft);
    // "Score: 120 " takes positions 0 to 10, so the Arabic word runs from 11 to 14. Its last
    // letter must stand left of its first, yet still right of the S.
    const GlyphQuad *s = QuadOf(mixed, 0), *wordStart = QuadOf(mixed, 11), *wordEnd = QuadOf(mixed, 14);
    ASSERT_TRUE(s && wordStart && wordEnd);
    EXPECT_LT(s->min.x, wordEnd->min.x);
    EXPECT_GT(wordStart->min.x, wordEnd->min.x);
}

// Colour has to be laid over text that was shaped as a whole. Shaping each coloured piece
// separately would give the letters at its edges the wrong forms.
TEST(Shaping, ColourMarkupInsideAWordDoesNotBreakItsJoining) {
    const ShapedText plain = ShapeText("مرحبا", "B/ar");
    // The tags enclose letters 2 and 3 of five. The closing tag is the telling one: beh joins the
    // alef after it, whereas reh does not join the letter that follows it in any case.
    const ShapedText coloured = ShapeText("مر<color=red>حب</color>ا", "B/ar");
    EXPECT_EQ(coloured.styled.text, plain.styled.text);
    EXPECT_EQ(GlyphIds(coloured), GlyphIds(plain));
    const TextLayout laid = LayoutText(coloured, {}, {300, 60});
    for (const GlyphQuad& q : laid.quads) EXPECT_EQ(q.marked, q.cluster == 2 || q.cluster == 3) << q.cluster;
}

// ---- layout ----

TEST(Layout, WrapsAtSpacesWithinTheWidthAndKeepsLineBreaks) {
    const std::string note = "While running, you will see different items on your way. Pick them up!";
    const TextLayout laid = LayoutText(note, "B", {.pixelSize = 24}, {220, 1000});
    // A lower bound, as the exact number of lines depends on the font's widths; it also makes sure
    // that the loop below has later lines to check.
    ASSERT_GE(laid.lines.size(), 3u);
    const std::u32string plain = DecodeUtf8(note);
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
        const TextLine& line = laid.lines[i];
        EXPECT_LE(line.right - line.left, 220.5f) << "line " << i;
        if (i == 0) continue;
        // A line's start is a character index into the plain text, and the space at the break
        // stays with the line before. The first line was skipped above because nothing comes
        // before it.
        EXPECT_EQ(plain[line.start - 1], U' ') << "line " << i << " starts after a space";
        EXPECT_LT(line.baseline, laid.lines[i - 1].baseline) << "lines go down";
    }
    EXPECT_TRUE(laid.fits);

    // Explicit breaks, even with room to spare; an empty line counts.
    EXPECT_EQ(LayoutText("COMPETITOR\n(Need to reset)", "A", {}, {1000, 1000}).lines.size(), 2u);
    // A break at the very end opens one more empty line: a, empty, b, empty.
    EXPECT_EQ(LayoutText("a\n\nb\n", "A", {}, {1000, 1000}).lines.size(), 4u);
}

// Running text at many widths: lines never start inside a word of a spaced script, nor with
// closing punctuation, small kana or the prolonged-sound mark.
TEST(Layout, RunningTextBreaksByTheUnicodeLineBreakingRules) {
    struct Case {
        const char* language;
        const char* font;
        std::string text;
    };
    const Case cases[] = {
        {"English", "B", "While running, you will see different items on your way (pick them up)."},
        {"Russian", "B/RU", "Во время бега ты увидишь на пути разные предметы. Собирай их!"},
        {"Vietnamese", "B/VN", "Trong khi chạy, bạn sẽ thấy nhiều vật phẩm khác nhau trên đường."},
        {"Japanese", "B/JP", "プライバシーポリシーを読んでください。ちょっとジャンプ！「ボード」でキャッチ、ゲームオーバー。"},
    };
    const std::u32string neverFirst = U"、。，．！？）」』ーっゃゅょァィゥェォッャュョ!?.,:;)";
    for (const Case& c : cases) {
        const std::u32string plain = DecodeUtf8(c.text);
        // Japanese is written without spaces, so only the rule about first characters applies to
        // it; in the other three a break must also follow a space.
        const bool spaced = std::string_view(c.language) != "Japanese";
        // Gives 22 widths, 70 to 259 in steps of 9, so that the breaks fall at many different
        // places in the same sentence.
        for (float width = 70; width <= 260; width += 9) {
            // The generous height of 2000 leaves the width as the reason a layout does not fit,
            // which the skip below relies on.
            const TextLayout laid = LayoutText(c.text, c.font, {.pixelSize = 20}, {width, 2000});
            // With a single line the loop over later lines would check nothing.
            ASSERT_GE(laid.lines.size(), 2u) << c.language << " at " << width;
            if (!laid.fits) continue;  // a word wider than the box is cut where it must be
            for (std::size_t i = 1; i < laid.lines.size(); ++i) {
                const std::size_t at = laid.lines[i].start;
                EXPECT_EQ(neverFirst.find(plain[at]), std::u32string::npos)
                    << c.language << " at " << width << ": line " << i << " starts with " << EncodeUtf8(plain.substr(at, 1));
                if (spaced) EXPECT_EQ(plain[at - 1], U' ') << c.language << " at " << width << ": line " << i << " breaks inside a word";
            }
        }
    }
}

// A caption that fits on one line when shrunk a little is shrunk; one that would have to
// shrink a lot is broken instead.
TEST(Layout, BestFitKeepsACaptionOnOneLineWhenALittleShrinkingWillDo) {
    const std::string caption = "プライバシーポリシー";
    // Measures the caption at full size with wrapping off. The line is copied, not bound by
    // reference, because the layout holding it is a temporary that ends with this statement.
    const TextLine oneLine = LayoutText(caption, "A/JP", {.pixelSize = 24, .wrap = false}, {1000, 100}).lines.at(0);
    const float natural = oneLine.right - oneLine.left;
    // The smallest size, 8, lies far below the sizes checked here, so when a caption is broken it
    // is not because shrinking had reached its limit.
    const LayoutOptions caption24{.pixelSize = 24, .bestFit = true, .minPixelSize = 8};

    // At 88% of the natural width a size of about 24 * 0.88 = 21 is enough for one line. That is
    // above 18, three quarters of 24, so shrinking is preferred although the Japanese text could
    // be broken.
    const TextLayout shrunk = LayoutText(caption, "A/JP", caption24, {natural * 0.88f, 80});
    EXPECT_EQ(shrunk.lines.size(), 1u) << "not broken inside the word";
    EXPECT_LT(shrunk.pixelSize, 24);
    EXPECT_GE(shrunk.pixelSize, 18);
    EXPECT_TRUE(shrunk.fits);

    const TextLayout broken = LayoutText("PRIVACY POLICY PAGE", "A", caption24, {120, 80});
    EXPECT_GE(broken.lines.size(), 2u) << "too long for one line at three quarters of the size";
    EXPECT_TRUE(broken.fits);
}

TEST(Layout, AWordWiderThanTheBoxIsCutAndReportedAsNotFitting) {
    // The word offers no place to break, so it is cut between letters. The lines then stay within
    // 80 pixels, and only the fits flag tells the caller that a word was split.
    const TextLayout laid = LayoutText("Supercalifragilistic", "B", {.pixelSize = 24}, {80, 1000});
    EXPECT_GE(laid.lines.size(), 3u);
    EXPECT_FALSE(laid.fits);
    for (const TextLine& line : laid.lines) EXPECT_LE(line.right - line.left, 80.5f);
}

TEST(Layout, AlignsEachLineAndMirrorsForRightToLeft) {
    const glm::vec2 box{300, 100};
    struct Case {
        const char* text;
        HorizontalAlign align;
        float expectedLeft;  // with w = the line's width: -1 for (box - w) / 2, -2 for box - w
    };
    // Left and Right mean the start and end of reading: Left puts an Arabic line against the right
    // edge of the box, and Right puts it against the left edge.
    const Case cases[] = {
        {"Tap to play", HorizontalAlign::Left, 0},
        {"Tap to play", HorizontalAlign::Center, -1},
        {"Tap to play", HorizontalAlign::Right, -2},
        {"انقر للعب", HorizontalAlign::Left, -2},   // reading starts at the right
        {"انقر للعب", HorizontalAlign::Right, 0},
        {"انقر للعب", HorizontalAlign::Center, -1},
    };
    for (const Case& c : cases) {
        // Each row uses the Arabic font list, the Latin ones too, so the mirroring has to follow
        // the direction of the text and not the language of the list.
        const TextLayout laid = LayoutText(c.text, "B/ar", {.horizontal = c.align}, box);
        ASSERT_EQ(laid.lines.size(), 1u);
        const float w = laid.lines[0].right - laid.lines[0].left;
        const float want = c.expectedLeft == -1 ? (box.x - w) / 2 : c.expectedLeft == -2 ? box.x - w : 0;
        EXPECT_NEAR(laid.lines[0].left, want, 1.0f) << c.text << " align " << static_cast<int>(c.align);
        // The glyphs stay within the line's extent (give or take side bearings).
        for (const GlyphQuad& q : laid.quads) {
            EXPECT_GE(q.min.x, laid.lines[0].left - 3);
            EXPECT_LE(q.max.x, laid.lines[0].right + 3);
        }
    }
    // Vertically: top sits the first line's ascender on the top edge, bottom its descender on the bottom.
    const TextLayout top = LayoutText("Tap", "B", {.vertical = VerticalAlign::Top}, box);
    // Heights grow upwards from the bottom of the box, so its top edge is at box.y.
    EXPECT_NEAR(top.lines[0].baseline + top.ascender, box.y, 1.0f);
    const TextLayout bottom = LayoutText("Tap", "B", {.vertical = VerticalAlign::Bottom}, box);
    // The descender is negative, measured down from the baseline; adding it gives the lowest reach
    // of the line, which must be 0.
    EXPECT_NEAR(bottom.lines[0].baseline + bottom.descender, 0, 1.0f);
}

TEST(Layout, BestFitShrinksToTheLargestSizeThatFits) {
    const std::string text = "It is a mystery gift box, with random prizes inside, such as coins, keys, hoverboards and more.";
    const glm::vec2 box{240, 90};
    // Shows first that the text overflows at 30, so the fit below really has to shrink it.
    const TextLayout natural = LayoutText(text, "B", {.pixelSize = 30}, box);
    EXPECT_FALSE(natural.fits);
    const TextLayout fitted = LayoutText(text, "B", {.pixelSize = 30, .bestFit = true, .minPixelSize = 8}, box);
    EXPECT_TRUE(fitted.fits);
    EXPECT_LT(fitted.pixelSize, 30);
    // Best fit is checked as the largest in whole pixels: the chosen size fits and the next one up
    // does not.
    EXPECT_FALSE(LayoutText(text, "B", {.pixelSize = fitted.pixelSize + 1}, box).fits) << "one pixel more no longer fits";
    EXPECT_LE(fitted.boundsMax.y - fitted.boundsMin.y, box.y + 0.5f);

    // A text that fits keeps its size; one that cannot fit stops at the smallest size.
    EXPECT_EQ(LayoutText("OK", "A", {.pixelSize = 30, .bestFit = true}, box).pixelSize, 30);
    // Three copies of the text in a box of 100 by 20 cannot fit even at 14. The size stops there
    // and fits stays false, which is how a caller learns of the overflow.
    const TextLayout floor = LayoutText(text + text + text, "B", {.pixelSize = 30, .bestFit = true, .minPixelSize = 14}, {100, 20});
    EXPECT_EQ(floor.pixelSize, 14);
    EXPECT_FALSE(floor.fits);
}

TEST(Layout, CaretStopsFollowTheCharactersInBothDirections) {
    const TextLayout latin = LayoutText("abc", "B", {.horizontal = HorizontalAlign::Left}, {300, 60});
    // There is a stop before each character and one after the last, so three letters give four.
    ASSERT_EQ(latin.carets.size(), 4u);
    for (std::size_t i = 1; i < latin.carets.size(); ++i) EXPECT_GT(latin.carets[i].x, latin.carets[i - 1].x);
    const TextLayout arabic = LayoutText("سلام", "B/ar", {}, {300, 60});
    // Four letters give five stops. The word has lam followed by alef, commonly drawn as one
    // glyph, and the stops must still be strictly apart there.
    ASSERT_EQ(arabic.carets.size(), 5u);
    for (std::size_t i = 1; i < arabic.carets.size(); ++i) EXPECT_LT(arabic.carets[i].x, arabic.carets[i - 1].x);
}

// ---- atlas ----

TEST(Atlas, GlyphsAreRasterisedOnceAndSurviveGrowth) {
    // Starts at 64 and can grow to 256. An atlas of its own keeps the glyph count and generation
    // free of what other layouts put in.
    GlyphAtlas atlas(64, 256);
    const ShapedText shaped = ShapeText("The quick brown fox jumps over the lazy dog 0123456789", "B");
    const TextLayout laid = LayoutText(shaped, {.pixelSize = 20}, {2000, 100}, atlas);
    ASSERT_FALSE(laid.quads.empty());
    EXPECT_GT(atlas.bitmap().width, 64) << "the atlas grew";
    // Taken after the growth, so that a later change can only come from starting over.
    const std::uint64_t generation = atlas.generation();
    for (const GlyphQuad& q : laid.quads) {
        // Texture coordinates are in texels, not fractions of the bitmap, so they can stay valid
        // when the atlas grows. Equal sizes mean that glyphs are drawn unscaled.
        EXPECT_EQ(q.max - q.min, q.uvMax - q.uvMin) << "one texel per pixel";
        int ink = 0;
        for (int y = static_cast<int>(q.uvMin.y); y < static_cast<int>(q.uvMax.y); ++y)
            for (int x = static_cast<int>(q.uvMin.x); x < static_cast<int>(q.uvMax.x); ++x) ink += atlas.bitmap().Row(y)[x] > 128;
        // Looks for at least one texel above half strength in each quad's area. A glyph left
        // behind or moved when the bitmap grew would show up as an empty area.
        EXPECT_GT(ink, 0) << "glyph " << q.glyph << " has ink where its quad samples";
    }
    const std::size_t glyphs = atlas.glyphCount();
    LayoutText(shaped, {.pixelSize = 20}, {2000, 100}, atlas);
    EXPECT_EQ(atlas.glyphCount(), glyphs) << "the same glyphs are not rasterised again";

    // Full at its largest, the atlas starts over and says so.
    for (int size = 30; size < 90 && atlas.generation() == generation; size += 4) LayoutText(shaped, {.pixelSize = float(size)}, {4000, 200}, atlas);
    // The loop tries sizes 30, 34 and so on up to 86 and stops at the first new generation. Quads
    // laid out before that point can no longer count on their texels, and the number is how their
    // holder can tell.
    EXPECT_GT(atlas.generation(), generation);
    EXPECT_EQ(atlas.bitmap().width, 256);
}

// ---- coverage ----

TEST(Coverage, EveryLanguageSampleHasGlyphsInItsFontLists) {
    const std::vector<texttest::LanguageSamples> languages = texttest::LoadLanguageSamples();
    // Without this count a shortened sample file would pass with fewer checks.
    ASSERT_EQ(languages.size(), 11u);
    for (const auto& language : languages)
        for (char list : {'A', 'B'}) {
            const std::vector<std::string>& texts = list == 'A' ? language.a : language.b;
            // Each gap is added as a failure that does not stop the test, so one run lists them
            // all. The result's text field is an index into the list passed in.
            for (const MissingGlyph& m : FindMissingGlyphs(texts, FontListFor(list, language.code)))
                ADD_FAILURE() << language.code << " list " << list << ": no glyph for " << DescribeCharacter(m.character) << " in \""
                              << texts[m.text] << "\"";
            // And shaped, nothing falls back to the missing glyph.
            for (const std::string& text : texts) EXPECT_EQ(ShapeText(text, FontListFor(list, language.code)).missingCharacters, 0u) << text;
        }
}

TEST(Coverage, ReportsCharactersNoFaceHas) {
    // U+10FFFD is a private-use character and U+10FFFE a noncharacter, so ordinary fonts have no
    // glyph for either. The first text is covered and must add nothing to the result.
    const std::vector<std::string> texts{"fine", "private \U0010FFFD use", "<color=red>\U0010FFFE</color>"};
    const std::vector<MissingGlyph> missing = FindMissingGlyphs(texts, "B");
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].text, 1u);
    EXPECT_EQ(missing[0].character, 0x10FFFD);
    EXPECT_EQ(missing[1].text, 2u);
    EXPECT_EQ(DescribeCharacter(U'é'), "U+00E9 'é'");
}

} // namespace
