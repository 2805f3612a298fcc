/*
 * Turns frames into bytes and back, and checks host addresses, names and JPEG headers. A frame is
 * a kind byte, a field count byte, then for each field a tag byte and its payload. Encode writes
 * that layout, and Decode takes it apart through a Reader whose position moves only when the
 * requested bytes are there. Decode judges form alone, so callers fetch fields through the typed
 * accessors and handle a null answer.
 */
#include "server/room/wire/RoomWire.h"

#include <charconv>

namespace room_wire {
namespace {

// These values travel in the frame, so renumbering them breaks peers built with the old ones.
enum Tag : std::uint8_t { kInt = 1, kText = 2, kBytes = 3 };

// Low byte first: 0x0102 with size 2 becomes 02 01. Bits above `size` bytes are dropped, so the
// value must fit.
void PutUint(Bytes& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Reads little-endian fields from a span, failing once it runs past the end.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data) : data_(data) {}
    bool Uint(int size, std::uint32_t& value) {
        if (data_.size() - at_ < static_cast<std::size_t>(size)) return false;
        value = 0;
        for (int i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(data_[at_ + i]) << (8 * i);
        at_ += size;
        return true;
    }
    bool Take(std::size_t count, std::span<const std::uint8_t>& piece) {
        // at_ never passes the size, so the subtraction cannot wrap, whereas at_ + count could
        // with a huge count.
        if (data_.size() - at_ < count) return false;
        // The piece is a view into the input, so it must be copied before the input goes away.
        piece = data_.subspan(at_, count);
        at_ += count;
        return true;
    }
    bool done() const { return at_ == data_.size(); }

private:
    std::span<const std::uint8_t> data_;
    std::size_t at_ = 0;
};

template <class T>
const T* FieldAt(const Frame& frame, std::size_t index) {
    return index < frame.fields.size() ? std::get_if<T>(&frame.fields[index]) : nullptr;
}

} // namespace

// Checks no limits itself: the caller keeps to kMaxFields, as the count is a single byte, and to
// kMaxText, as Decode refuses longer texts.
Bytes Encode(const Frame& frame) {
    Bytes out;
    out.push_back(static_cast<std::uint8_t>(frame.kind));
    out.push_back(static_cast<std::uint8_t>(frame.fields.size()));
    for (const Value& value : frame.fields) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            out.push_back(kInt);
            PutUint(out, static_cast<std::uint32_t>(*number), 4);
        } else if (const auto* text = std::get_if<std::string>(&value)) {
            out.push_back(kText);
            PutUint(out, static_cast<std::uint32_t>(text->size()), 2);
            out.insert(out.end(), text->begin(), text->end());
        } else {
            const Bytes& bytes = std::get<Bytes>(value);
            out.push_back(kBytes);
            PutUint(out, static_cast<std::uint32_t>(bytes.size()), 4);
            out.insert(out.end(), bytes.begin(), bytes.end());
        }
    }
    return out;
}

std::optional<Frame> Decode(std::span<const std::uint8_t> data) {
    if (data.size() > kMaxFrame) return std::nullopt;
    Reader in(data);
    std::uint32_t kind = 0, count = 0;
    if (!in.Uint(1, kind) || !in.Uint(1, count)) return std::nullopt;
    // Any byte passes as a kind, so a value outside the enum can reach the caller's dispatch.
    Frame frame{static_cast<Kind>(kind), {}};
    frame.fields.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t tag = 0, length = 0;
        std::span<const std::uint8_t> piece;
        if (!in.Uint(1, tag)) return std::nullopt;
        if (tag == kInt) {
            if (!in.Uint(4, length)) return std::nullopt;
            // For an integer field `length` holds the value itself, and the cast restores the
            // sign: FF FF FF FF becomes -1.
            frame.fields.emplace_back(static_cast<std::int32_t>(length));
        } else if (tag == kText) {
            if (!in.Uint(2, length) || length > kMaxText || !in.Take(length, piece)) return std::nullopt;
            frame.fields.emplace_back(std::string(piece.begin(), piece.end()));
        } else if (tag == kBytes) {
            if (!in.Uint(4, length) || !in.Take(length, piece)) return std::nullopt;
            frame.fields.emplace_back(Bytes(piece.begin(), piece.end()));
        } else {
            return std::nullopt;
        }
    }
    if (!in.done()) return std::nullopt;
    return frame;
}

const std::int32_t* IntAt(const Frame& frame, std::size_t index) { return FieldAt<std::int32_t>(frame, index); }
const std::string* TextAt(const Frame& frame, std::size_t index) { return FieldAt<std::string>(frame, index); }
const Bytes* BytesAt(const Frame& frame, std::size_t index) { return FieldAt<Bytes>(frame, index); }

bool ParseHostPort(std::string_view text, std::string& host, unsigned short& port) {
    // Splitting at the last colon leaves earlier ones in the host: "a:b:80" gives host "a:b" and
    // port 80.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    unsigned number = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data() + colon + 1, end, number);
    // Reaching `end` rules out trailing text such as "80x". The number is parsed wider than a
    // port, so 70000 fails the range test instead of wrapping. The outputs are written only after
    // this line.
    if (error != std::errc() || at != end || number == 0 || number > 65535) return false;
    host = std::string(text.substr(0, colon));
    port = static_cast<unsigned short>(number);
    return true;
}

bool ValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxRaceName) return false;
    for (const char c : name) {
        // Where char is signed, bytes from 0x80 up are negative and would count as control
        // characters; the cast lets UTF-8 names through. The size limit counts bytes, not letters.
        const auto byte = static_cast<unsigned char>(c);
        if (c == ';' || byte < 0x20 || byte == 0x7f) return false;
    }
    return true;
}

std::optional<PictureSize> JpegSize(std::span<const std::uint8_t> data) {
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8) return std::nullopt;
    std::size_t at = 2;
    // Walk the marker segments up to the first start-of-frame.
    while (at + 4 <= data.size()) {
        if (data[at] != 0xFF) return std::nullopt;
        const std::uint8_t marker = data[at + 1];
        // Big-endian, unlike the frame fields. The length includes its own two bytes but not the
        // marker, so a segment at 2 with length 16 is followed by one at 20.
        const std::size_t length = static_cast<std::size_t>(data[at + 2]) << 8 | data[at + 3];
        if (length < 2 || at + 2 + length > data.size()) return std::nullopt;
        // C4, C8 and CC lie inside the range but are not frame headers: Huffman tables, a reserved
        // marker and arithmetic-coding settings.
        const bool startOfFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                                  marker != 0xCC;
        if (startOfFrame) {
            // Seven bytes cover the length, the precision, the height and the width, which keeps
            // the reads up to at + 8 inside the segment already checked against the data.
            if (length < 7) return std::nullopt;
            const int height = data[at + 5] << 8 | data[at + 6];
            const int width = data[at + 7] << 8 | data[at + 8];
            if (width == 0 || height == 0) return std::nullopt;
            return PictureSize{width, height};
        }
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace room_wire
