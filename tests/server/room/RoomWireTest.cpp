// The frame format: what encodes decodes back, and what is not exactly one well-formed frame
// is refused.
#include <gtest/gtest.h>

#include "server/room/wire/RoomWire.h"

namespace {

using namespace room_wire;

TEST(RoomWire, FramesOfEveryFieldTypeComeBackAsSent) {
    // Covers text, integer and bytes with their awkward values: a negative number, the bytes 0 and
    // 255, and an empty text at the end.
    const Frame sent{Kind::call, {std::string("AskJoinRoom"), -7, Bytes{0, 255, 3}, std::string()}};
    const std::optional<Frame> back = Decode(Encode(sent));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, Kind::call);
    EXPECT_EQ(back->fields, sent.fields);
}

TEST(RoomWire, RefusesAnythingButOneWellFormedFrame) {
    const Bytes good = Encode({Kind::call, {std::string("Name"), 2}});
    struct Case { const char* what; Bytes bytes; };
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes truncated(good.begin(), good.end() - 1);
    Bytes moreFields = good;
    // Byte 1 is the field count. Two fields are present, so a count of 3 makes the decoder run out
    // of data.
    moreFields[1] = 3;
    Bytes badTag = good;
    badTag[2] = 9;
    Bytes longText = Encode({Kind::hello, {std::string(kMaxText + 1, 'x')}});
    Bytes lyingBytes = Encode({Kind::stream, {1, Bytes(10, 1)}});
    // The bytes before it are the kind, the field count, a tag, four bytes of integer and a second
    // tag, which fill positions 0 to 7.
    lyingBytes[8] = 0xFF;  // the byte count's high byte: far more than is there
    // The payload alone takes up the whole limit, so the bytes around it push the frame over.
    Bytes huge = Encode({Kind::stream, {1, Bytes(kMaxFrame, 1)}});
    const Case cases[] = {{"empty", {}}, {"one byte", {7}}, {"trailing byte", trailing},
                          {"truncated", truncated}, {"more fields than sent", moreFields},
                          {"unknown field tag", badTag}, {"text over the limit", longText},
                          {"byte count past the end", lyingBytes}, {"frame over the limit", huge}};
    for (const Case& c : cases) EXPECT_FALSE(Decode(c.bytes)) << c.what;
}

TEST(RoomWire, NamesAreShortPrintableAndWithoutTheListSeparator) {
    EXPECT_TRUE(ValidName("Play123"));
    EXPECT_TRUE(ValidName(std::string(32, 'a')));
    EXPECT_TRUE(ValidName("Ünïcode"));
    // The explicit length of 5 keeps the zero byte and the x after it, which a plain literal would
    // cut off. Length 33 is one past the longest name accepted above.
    for (const std::string& bad : {std::string(), std::string(33, 'a'), std::string("a;b"), std::string("tab\t"),
                                  std::string("nul\0x", 5), std::string("del\x7f")})
        EXPECT_FALSE(ValidName(bad)) << bad;
}

// A JPEG header up to its start-of-frame segment, with an application segment before it.
Bytes JpegHeader(int width, int height, std::uint8_t marker = 0xC0) {
    // A segment's length counts its own two bytes, so the 4 here covers two bytes of data and the
    // next marker follows directly. Height comes before width, each with the high byte first.
    return {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46, 0xFF, marker, 0x00, 0x0B, 0x08,
            static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
            static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 0x01, 0x01, 0x11, 0x00};
}

TEST(RoomWire, ReadsTheSizeOfAJpegAndRefusesWhatIsNotOne) {
    const auto baseline = JpegSize(JpegHeader(60, 80));
    ASSERT_TRUE(baseline);
    EXPECT_EQ(baseline->width, 60);
    EXPECT_EQ(baseline->height, 80);
    // A width of 300 needs both bytes, 1 * 256 + 44, so a reader that used only the low byte would
    // answer 44.
    EXPECT_EQ(JpegSize(JpegHeader(300, 20, 0xC2))->width, 300);
    Bytes cut = JpegHeader(60, 80);
    // Twelve bytes end right after the frame segment's length, before the height and width.
    cut.resize(12);
    Bytes lying = JpegHeader(60, 80);
    // The claimed length becomes 240, while the whole header has 21 bytes.
    lying[5] = 0xF0;  // the application segment claims more bytes than follow
    for (const Bytes& bad : {Bytes{}, Bytes{0x89, 'P', 'N', 'G'}, cut, lying, JpegHeader(0, 80)})
        EXPECT_FALSE(JpegSize(bad));
}

} // namespace
