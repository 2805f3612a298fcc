/*
 * Turns a run record into text and back, deflates that text for storage, and copies a run's
 * starting state between the game's globals and the record. One table, kState, ties each state
 * name to a global or to a get/check/set trio, and reading, checking and applying state go through
 * it. CurrentState gives the values as text, Write lays them out in a fixed line order, and Pack
 * deflates the result. Unpack inflates and hands over to Read, which checks values without
 * touching the game; TakeState then puts them in place and relies on that check.
 */
#include "flow/RunRecordText.h"

#include <algorithm>

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <variant>

#include "core/Modules.h"
#include "engine/ads/HouseAds.h"
#include "engine/base/Deflate.h"
#include "engine/base/Escape.h"
#include "engine/base/Time.h"
#include "engine/input/InputScript.h"

namespace run_record {
namespace {

// Read compares the whole first line with this text, so changing it makes records already written
// unreadable.
constexpr std::string_view kRecordHeader = "skyline-sprint run record";


// The game-state fields a run starts from that change it. Settings that only change the
// picture or the sound stay out. The record starts in the menu, so what the menu can spend
// before Play (coins, keys) and choose among (the heroes and boards owned) is kept too.
// A starting value that is no saved field: read, checked and put in place by functions.
struct StateAccess {
    std::string (*get)();
    // Has to accept whatever `get` can write, or a record of the game's own state would not read
    // back. It must change nothing, since Read calls it while the rest of the record may still be
    // refused.
    bool (*check)(std::string_view);
    // Has no way to report a failure, so it expects a text that `check` has accepted.
    void (*set)(std::string_view);
};
using StateSlot = std::variant<int*, float*, std::string*, bool*, const StateAccess*>;

// An advert on view when the run begins covers the run's touch surface: the record keeps its
// kind and how long it has been shown at the record's first frame ("none" when there is none).
constexpr std::string_view kAdvertFormats[] = {"interstitial", "video"};

// The gap between now and the start of the record's first frame. When that frame is the next one,
// the current frame's unscaled time still has to pass; otherwise the gap is zero.
double SecondsToFirstFrame() { return FirstFrameIsNext() ? engine::Time().unscaledDeltaTime : 0.0; }

// Null when the current provider is of another type or there is none, so callers test the result
// before using it.
engine::ads::HouseAds* HouseAdverts() { return dynamic_cast<engine::ads::HouseAds*>(engine::ads::CurrentProvider()); }

// The gap to the first frame is added here and taken off again in ShowAdvert, each with its own
// clock. A video shown for 2.0 s with 0.5 s to go is written "video:2.5"; a replay that is 0.25 s
// from its first frame shows it as already 2.25 s old, and both reach 2.5 s at that frame.
std::string AdvertOnView() {
    const engine::ads::HouseAds* adverts = HouseAdverts();
    if (!adverts || !adverts->showing()) return "none";
    const bool video = adverts->shownFormat() == engine::ads::Format::rewardedVideo;
    return fmt::format("{}:{}", kAdvertFormats[video ? 1 : 0], adverts->shownFor() + SecondsToFirstFrame());
}

// The advert's kind and seconds shown; nothing when the text is neither "none" nor one.
std::optional<std::pair<engine::ads::Format, double>> ReadAdvert(std::string_view text, bool& none) {
    // Both "none" and a malformed text return nothing, so this flag is what lets CheckAdvert
    // accept the first and refuse the second.
    none = text == "none";
    const auto colon = text.find(':');
    if (none || colon == std::string_view::npos) return std::nullopt;
    double seconds = 0;
    const std::string_view number = text.substr(colon + 1);
    const char* end = number.data() + number.size();
    const auto [ptr, ec] = std::from_chars(number.data(), end, seconds);
    // The number must fill the whole text after the colon. The range is tested as a negated
    // "inside" so that a NaN, which from_chars can read, fails as well.
    if (number.empty() || ec != std::errc{} || ptr != end || !(seconds >= 0 && seconds < 86400)) return std::nullopt;
    const std::string_view kind = text.substr(0, colon);
    if (kind == kAdvertFormats[0]) return std::pair{engine::ads::Format::interstitial, seconds};
    if (kind == kAdvertFormats[1]) return std::pair{engine::ads::Format::rewardedVideo, seconds};
    return std::nullopt;
}

bool CheckAdvert(std::string_view text) {
    bool none = false;
    return ReadAdvert(text, none) || none;
}

// Does nothing for "none", or when the current provider is not the house adverts.
void ShowAdvert(std::string_view text) {
    bool none = false;
    const auto advert = ReadAdvert(text, none);
    engine::ads::HouseAds* adverts = HouseAdverts();
    if (advert && adverts) adverts->ShowShownFor(advert->first, advert->second - SecondsToFirstFrame());
}

const StateAccess kAdvertOnView{AdvertOnView, CheckAdvert, ShowAdvert};

// Texts from the web (offers, replies) are any bytes but line breaks: a record writes their
// control characters and '%' as "%XX", and reads back only texts written so.
std::string EscapeText(std::string_view text) {
    std::string out;
    // The lambda picks the bytes that stay as they are. '%' has to be escaped too, or the reader
    // could not tell a literal one from the start of a code: "5%" becomes "5%25". Bytes from 0x80
    // up pass unchanged, so UTF-8 text stays as it is.
    engine::AppendEscaped(out, text, '%', [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= ' ' && byte != 0x7f && c != '%';
    });
    return out;
}

// Undoes EscapeText. A raw control byte makes the whole text invalid, because EscapeText would
// have written it as a code.
std::optional<std::string> UnescapeText(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < ' ' || byte == 0x7f) return std::nullopt;
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        const char* digits = text.data() + i + 1;
        // Two characters must follow the '%', and the parse must use both, so "%4", "%4g" and a
        // lone '%' at the end are refused. In "%41" at i = 0 the test is 2 >= 3, which lets it
        // through as 'A'.
        if (i + 2 >= text.size() || std::from_chars(digits, digits + 2, value, 16).ptr != digits + 2) return std::nullopt;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// The offers the game holds (downloaded from the score service: the mission and challenge in
// use, the ones last offered and last completed), so a replay without the service takes them
// from the record.
template <std::string* Offer> std::string OfferText() { return EscapeText(*Offer); }
// The bound applies to the decoded text; the escaped form in the record may be up to three times
// as long. An empty offer is accepted.
bool CheckOffer(std::string_view text) {
    const std::optional<std::string> offer = UnescapeText(text);
    return offer && offer->size() <= kMaxReplyBytes;
}
template <std::string* Offer> void TakeOffer(std::string_view text) { *Offer = UnescapeText(text).value_or(""); }
// One constant object for each offer variable. Passing the variable's address as a template
// argument lets plain function pointers reach it, and gives kState a lasting address to point at.
template <std::string* Offer> const StateAccess kOffer{OfferText<Offer>, CheckOffer, TakeOffer<Offer>};

// The heroes or boards owned, as their catalogue codes joined by ",".
constexpr std::size_t kMaxOwnedCodes = 64, kMaxCodeBytes = 16;
template <StringList* List> std::string OwnedText() {
    std::string text;
    for (const std::string& code : *List) text += (text.empty() ? "" : ",") + code;
    return text;
}
// Stops after one code more than the limit, so CheckOwned can see that there are too many without
// the rest being split. The loop runs while start <= size so that a trailing comma yields an empty
// last code: "a," gives "a" and "", which CheckOwned refuses. An empty text is an empty list, not
// one empty code.
std::vector<std::string_view> SplitCodes(std::string_view text) {
    std::vector<std::string_view> codes;
    if (text.empty()) return codes;
    for (std::size_t start = 0; start <= text.size() && codes.size() <= kMaxOwnedCodes;) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        codes.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return codes;
}
// Codes must be letters and digits, which keeps the separating comma and blanks out of them. An
// empty list passes.
bool CheckOwned(std::string_view text) {
    const std::vector<std::string_view> codes = SplitCodes(text);
    return codes.size() <= kMaxOwnedCodes && std::ranges::all_of(codes, [](std::string_view code) {
               return !code.empty() && code.size() <= kMaxCodeBytes &&
                      std::ranges::all_of(code, [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
           });
}
// Replaces the list rather than adding to it, so nothing the game owned before is left over in a
// replay.
template <StringList* List> void TakeOwned(std::string_view text) {
    List->clear();
    for (const std::string_view code : SplitCodes(text)) List->emplace_back(code);
}
template <StringList* List> const StateAccess kOwned{OwnedText<List>, CheckOwned, TakeOwned<List>};

struct StateField {
    std::string_view name;
    StateSlot field;
    // Read for int fields alone; the "0, 0" in rows of other types is there to reach `required`
    // and limits nothing.
    int least = 0, most = std::numeric_limits<int>::max();  // bounds of an int field
    bool required = true;  // false: records made before the field was kept may leave it out
};
// The name is the key in the record's text, so renaming or removing a row makes Read refuse older
// records as "unknown state". A new row needs `required` set to false, or records without it fail
// as "state incomplete". Row order is the order in which CurrentState lists the fields.
const StateField kState[] = {
    {"totalKey", &Modules::totalKey},
    {"totalSkis", &Modules::totalSkis},
    {"totalHeadStart", &Modules::totalHeadStart},
    {"totalScoreBooster", &Modules::totalScoreBooster},
    {"totalScore", &Modules::totalScore},
    {"levelUpgradePower", &Modules::levelUpgradePower, 0, 100},
    {"levelUpgradeMagnet", &Modules::levelUpgradeMagnet, 0, 100},
    {"levelUpgradeRocket", &Modules::levelUpgradeRocket, 0, 100},
    {"levelUpgradeXPoint", &Modules::levelUpgradeXPoint, 0, 100},
    {"levelUpgradeCable", &Modules::levelUpgradeCable, 0, 100},
    {"levelUpgradeSkis", &Modules::levelUpgradeSkis, 0, 100},
    {"codeHeroUse", &Modules::codeHeroUse},
    {"codeSkisUse", &Modules::codeSkisUse},
    {"gameGuide", &Modules::gameGuide},
    {"stepGuide", &Modules::stepGuide, 0, 100},
    {"bonusFirst", &Modules::bonusFirst, 0, 1},
    {"autoTapPlay", &Modules::autoTapPlay},
    {"totalUseGame", &Modules::totalUseGame, 0, 1000},
    {"clickRate", &Modules::clickRate, 0, 1},
    {"valueSensitivity", &Modules::valueSensitivity, 0, 100},
    {"reducedEffect", &Modules::reducedEffect, 0, 2},
    {"indexTypeTerrain", &Modules::indexTypeTerrain, 0, 1000},
    {"indexRunTerrain", &Modules::indexRunTerrain, 0, 100000},
    {"pointRunTerrain", &Modules::pointRunTerrain},
    {"pointHeroTerrain", &Modules::pointHeroTerrain},
    {"listCodeTerrain", &Modules::listCodeTerrain},
    {"advertOnView", &kAdvertOnView},
    {"dataMissionsUse", &kOffer<&Modules::dataMissionsUse>},
    {"dataChallengeUse", &kOffer<&Modules::dataChallengeUse>},
    // What decides how a reply with an offer is taken (see OfferController.h).
    {"dataMissionsNew", &kOffer<&Modules::dataMissionsNew>, 0, 0, false},
    {"dataChallengeNew", &kOffer<&Modules::dataChallengeNew>, 0, 0, false},
    {"dataMissionsOld", &kOffer<&Modules::dataMissionsOld>, 0, 0, false},
    {"dataChallengeOld", &kOffer<&Modules::dataChallengeOld>, 0, 0, false},
    {"autoGetMissions", &Modules::autoGetMissions, 0, 0, false},
    {"autoGetChallenge", &Modules::autoGetChallenge, 0, 0, false},
    {"newMissions", &Modules::newMissions, 0, 0, false},
    {"newChallenge", &Modules::newChallenge, 0, 0, false},
    // What the menu before Play can spend and choose among.
    {"totalCoin", &Modules::totalCoin, 0, std::numeric_limits<int>::max(), false},
    {"listHeroUnlock", &kOwned<&Modules::listHeroUnlock>, 0, 0, false},
    {"listSkisUnlock", &kOwned<&Modules::listSkisUnlock>, 0, 0, false},
};

// A type added to StateSlot needs a branch here, in CheckStateValue and in ApplyState. Without
// one, this function and ApplyState throw at their last std::get, and CheckStateValue would judge
// the value as a text.
std::string StateText(const StateSlot& field) {
    if (auto* i = std::get_if<int*>(&field)) return std::to_string(**i);
    if (auto* f = std::get_if<float*>(&field)) return fmt::format("{}", **f);  // shortest exact form
    if (auto* s = std::get_if<std::string*>(&field)) return **s;
    if (auto* access = std::get_if<const StateAccess*>(&field)) return (*access)->get();
    return *std::get<bool*>(field) ? "1" : "0";
}

// Reads a value into `out` when it is one the field can hold; false otherwise.
template <typename T>
bool ReadNumber(std::string_view text, T& out) {
    // The number must use up the whole text, so "12x", " 12" and "+12" fail, as does a value too
    // large for T. A false return can still have changed `out`: "12x" leaves 12 in it.
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc{} && ptr == end;
}

// Decides by the row's type whether ApplyState can take the text. It parses into locals, so the
// game's globals stay as they were.
bool CheckStateValue(const StateField& row, std::string_view text) {
    if (std::holds_alternative<int*>(row.field)) {
        int value = 0;
        return ReadNumber(text, value) && value >= row.least && value <= row.most;
    }
    if (std::holds_alternative<float*>(row.field)) {
        float value = 0;
        // from_chars also reads "inf" and "nan", which isfinite turns away.
        return ReadNumber(text, value) && std::isfinite(value) && std::fabs(value) < 1e9f;
    }
    if (std::holds_alternative<bool*>(row.field)) return text == "0" || text == "1";
    if (auto* access = std::get_if<const StateAccess*>(&row.field)) return (*access)->check(text);
    // Texts: what the save holds, printable without blanks and short.
    if (text.size() > 4096) return false;
    // The cast matters: where char is signed, bytes from 0x80 up would be negative and count as
    // control characters. An empty text passes.
    for (char c : text)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

// Ignores ReadNumber's result because the text is expected to have passed CheckStateValue for the
// same row. An unchecked text could leave a number half read or out of bounds.
void ApplyState(const StateField& row, std::string_view text) {
    if (auto* i = std::get_if<int*>(&row.field)) ReadNumber(text, **i);
    else if (auto* f = std::get_if<float*>(&row.field)) ReadNumber(text, **f);
    else if (auto* s = std::get_if<std::string*>(&row.field)) **s = std::string(text);
    else if (auto* access = std::get_if<const StateAccess*>(&row.field)) (*access)->set(text);
    else *std::get<bool*>(row.field) = text == "1";
}

// Null for an unknown name: Read reports that as a fault, while TakeState skips the entry.
const StateField* StateRow(std::string_view name) {
    for (const StateField& row : kState)
        if (row.name == name) return &row;
    return nullptr;
}

// One "key value" line: the value is the rest of the line after one space.
std::pair<std::string_view, std::string_view> SplitKeyValue(std::string_view line) {
    // Splits at the first space only, so later spaces stay in the value. A line without a space
    // and one that ends in its only space both give an empty value. The views point into the
    // caller's text.
    const auto space = line.find(' ');
    if (space == std::string_view::npos) return {line, {}};
    return {line.substr(0, space), line.substr(space + 1)};
}

// A reply line's fields: "FRAME CHANNEL STATUS [TEXT]"; the text only of a reply with status
// "ok", a channel a lowercase word.
std::optional<engine::web::ChannelReply> ReadReply(std::string_view fields) {
    // Each split takes one word off the front: "120 news ok hi there" gives frame 120, channel
    // "news", status "ok" and the text "hi there". The upper bound of the frame is left to Read,
    // which knows the run's length.
    engine::web::ChannelReply reply;
    const auto [frame, afterFrame] = SplitKeyValue(fields);
    const auto [channel, afterChannel] = SplitKeyValue(afterFrame);
    const auto [statusWord, text] = SplitKeyValue(afterChannel);
    const std::string_view status = statusWord;  // a binding no lambda may capture
    if (!ReadNumber(frame, reply.frame) || reply.frame < 0) return std::nullopt;
    if (channel.empty() || channel.size() > 32 || !std::all_of(channel.begin(), channel.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        return std::nullopt;
    reply.channel = std::string(channel);
    using engine::web::Status;
    const Status ended[] = {Status::ok, Status::httpError, Status::tooLarge, Status::timedOut, Status::failed};
    // Compares with the same StatusName that Write prints, so the words cannot drift apart. A
    // status missing from the list above is refused.
    const auto named = std::find_if(std::begin(ended), std::end(ended), [status](Status s) { return status == engine::web::StatusName(s); });
    if (named == std::end(ended)) return std::nullopt;
    reply.status = *named;
    // Tests for the space itself, because SplitKeyValue gives an empty text either way. A line
    // that ends in a space after its status goes on to the next check and is refused there.
    if (afterChannel.find(' ') == std::string_view::npos) return reply;  // no text
    std::optional<std::string> body = UnescapeText(text);
    if (!body || body->empty() || body->size() > kMaxReplyBytes || reply.status != Status::ok) return std::nullopt;
    reply.text = std::move(*body);
    return reply;
}

} // namespace

// Read checks that a record's version has 1 to 64 bytes, not that it equals this one.
std::string_view GameVersion() { return SKYLINE_GAME_VERSION; }

// With time 1.98 and frameEnd 2.00 the current frame still has steps to come and is the first, so
// this is false; once time has reached 2.00 it is true. The answer changes within a frame, so the
// moment of the call matters.
bool FirstFrameIsNext() {
    const engine::FrameTime& clock = engine::Time();
    return !(clock.time < clock.frameEnd);
}

// The line order is the format: Read expects these keys in this sequence. Seed words are padded to
// eight hex digits, so 0x1f becomes "0000001f" and the four always make the 32 digits Read asks
// for. Phase is printed in the shortest form that reads back to the same double. Nothing is
// checked against the bounds here.
std::string Write(const Record& r) {
    std::string out = fmt::format("{}\nversion {}\nseed {:08x}{:08x}{:08x}{:08x}\nphase {}\nscreen {} {}\n", kRecordHeader,
                                  r.version, r.seed[0], r.seed[1], r.seed[2], r.seed[3], r.phase, r.screenWidth,
                                  r.screenHeight);
    for (const auto& [name, value] : r.state) out += fmt::format("state {} {}\n", name, value);
    out += fmt::format("frames {}\nscore {}\ncoins {}\nhash {:016x}\n", r.frames, r.score, r.coins, r.runHash);
    for (const engine::web::ChannelReply& reply : r.replies) {
        out += fmt::format("reply {} {} {}", reply.frame, reply.channel, engine::web::StatusName(reply.status));
        // Without a text there must be no space after the status, since ReadReply refuses a space
        // followed by nothing.
        out += reply.text.empty() ? "\n" : " " + EscapeText(reply.text) + "\n";
    }
    // The input goes last and unescaped: everything after the "input" line belongs to it, so its
    // own lines can hold anything without being taken for record keys.
    return out + "input\n" + r.input;
}

std::optional<Record> Read(std::string_view text, std::string& error) {
    if (text.size() > kMaxTextBytes) {
        error = fmt::format("record: larger than {} bytes", kMaxTextBytes);
        return std::nullopt;
    }
    Record r;
    std::size_t at = 0;
    int lineNumber = 0;
    // At the end of the text it returns false and leaves `line` as it was. The loops below rely on
    // that: if the text stops after a state or reply line, the old line is still there and fails
    // the next key test. A final line break does not count as one more, empty line.
    const auto nextLine = [&](std::string_view& line) {
        if (at >= text.size()) return false;
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        return true;
    };
    // Returns nullopt so that callers can write "return fail(...)". The number is that of the last
    // line read, 0 for an empty text.
    const auto fail = [&](std::string_view why) {
        error = fmt::format("record line {}: {}", lineNumber, why);
        return std::nullopt;
    };
    std::string_view line;
    if (!nextLine(line) || line != kRecordHeader) return fail("not a run record");
    // The header fields, each once and in this order, then the state lines.
    const std::string_view order[] = {"version", "seed", "phase", "screen"};
    for (std::string_view expected : order) {
        if (!nextLine(line)) return fail("ends early");
        const auto [key, value] = SplitKeyValue(line);
        if (key != expected) return fail(fmt::format("expected \"{}\"", expected));
        if (key == "version") {
            if (value.empty() || value.size() > 64) return fail("bad version");
            r.version = std::string(value);
        } else if (key == "seed") {
            if (value.size() != 32) return fail("a seed is 32 hex digits");
            for (int i = 0; i < 4; ++i) {
                const std::string_view word = value.substr(static_cast<std::size_t>(i) * 8, 8);
                // Each word must use all eight characters. Parsing into an unsigned type also
                // refuses a minus sign.
                const auto [ptr, ec] = std::from_chars(word.data(), word.data() + 8, r.seed[i], 16);
                if (ec != std::errc{} || ptr != word.data() + 8) return fail("a seed is 32 hex digits");
            }
            if ((r.seed[0] | r.seed[1] | r.seed[2] | r.seed[3]) == 0) return fail("a seed of zeros");
        } else if (key == "phase") {
            // Written as a negated "inside" test so that a NaN is refused too.
            if (!ReadNumber(value, r.phase) || !(r.phase >= 0 && r.phase < 0.02)) return fail("bad phase");
        } else {
            const auto [w, h] = SplitKeyValue(value);
            if (!ReadNumber(w, r.screenWidth) || !ReadNumber(h, r.screenHeight) || r.screenWidth < 1 || r.screenHeight < 1 ||
                r.screenWidth > 16384 || r.screenHeight > 16384)
                return fail("bad screen");
        }
    }
    while (nextLine(line) && line.starts_with("state ")) {
        const auto [name, value] = SplitKeyValue(line.substr(6));
        const StateField* row = StateRow(name);
        if (!row) return fail("unknown state");
        // The search stays short: only known names get into r.state, each once, so it never grows
        // past the number of rows in kState.
        for (const auto& seen : r.state)
            if (seen.first == name) return fail("state given twice");
        if (!CheckStateValue(*row, value)) return fail(fmt::format("bad value of {}", row->name));
        // Values are kept as text and not applied, so a fault further down leaves the game
        // untouched.
        r.state.emplace_back(std::string(name), std::string(value));
    }
    // An optional field may be absent. TakeState walks the record's own entries, so such a field
    // keeps the value the game already has.
    for (const StateField& row : kState)
        if (row.required && std::none_of(r.state.begin(), r.state.end(), [&row](const auto& seen) { return seen.first == row.name; }))
            return fail("state incomplete");
    // `line` holds the first line after the state.
    const std::string_view tail[] = {"frames", "score", "coins", "hash"};
    for (std::size_t i = 0; i < std::size(tail); ++i) {
        // The first key is already in `line`, left there by the state loop; reading again would
        // skip it.
        if (i > 0 && !nextLine(line)) return fail("ends early");
        const auto [key, value] = SplitKeyValue(line);
        if (key != tail[i]) return fail(fmt::format("expected \"{}\"", tail[i]));
        bool ok = false;
        // Has to come before the replies and the input, as both are checked against the run's
        // length.
        if (key == "frames") ok = ReadNumber(value, r.frames) && r.frames >= 1 && r.frames <= kMaxFrames;
        else if (key == "score") ok = ReadNumber(value, r.score) && r.score >= 0;
        else if (key == "coins") ok = ReadNumber(value, r.coins) && r.coins >= 0;
        else {
            const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), r.runHash, 16);
            ok = value.size() == 16 && ec == std::errc{} && ptr == value.data() + value.size();
        }
        if (!ok) return fail(fmt::format("bad {}", key));
    }
    while (nextLine(line) && line.starts_with("reply ")) {
        if (r.replies.size() >= kMaxReplies) return fail(fmt::format("more than {} replies", kMaxReplies));
        std::optional<engine::web::ChannelReply> reply = ReadReply(line.substr(6));
        // Replies must come in frame order, with equal frames allowed: 10, 10, 12 passes and 10, 9
        // does not. None may lie past the run's last frame.
        if (!reply || reply->frame > r.frames || (!r.replies.empty() && reply->frame < r.replies.back().frame))
            return fail("bad reply");
        r.replies.push_back(std::move(*reply));
    }
    if (line != "input") return fail("expected \"input\"");
    // When the text ends right after "input" with no line break, `at` is one past the size and
    // substr would throw. The min turns that case into an empty input.
    r.input = std::string(text.substr(std::min(at, text.size())));
    // Parsed here just to check it; the record keeps the text and the parsed lines are dropped.
    const engine::input::ParseResult parsed = engine::input::ParseScript(r.input, {}, engine::input::kRecordedOffScreen);
    if (!parsed.error.empty()) {
        error = "record input: " + parsed.error;
        return std::nullopt;
    }
    if (parsed.lines.size() > kMaxEvents) {
        error = fmt::format("record input: more than {} events", kMaxEvents);
        return std::nullopt;
    }
    // Times are in seconds and are compared as frames at 60 a second, with one frame to spare. For
    // a run of 600 frames, 10.0 s gives 600 and passes, while 10.05 s gives 603 and is refused. A
    // line anchored to a state has no fixed time to compare, so it is refused.
    for (const engine::input::ScriptLine& l : parsed.lines)
        if (!l.anchorState.empty() || l.seconds * 60 > static_cast<double>(r.frames) + 1) {
            error = fmt::format("record input line {}: not a plain time within the run", l.lineNumber);
            return std::nullopt;
        }
    return r;
}

// Does not check the size: a result above kMaxPackedBytes is returned all the same, and Unpack
// will refuse it.
std::string Pack(const Record& record) { return engine::Deflate(Write(record)); }

std::optional<Record> Unpack(std::string_view packed, std::string& error) {
    if (packed.size() > kMaxPackedBytes) {
        error = fmt::format("record: larger than {} bytes packed", kMaxPackedBytes);
        return std::nullopt;
    }
    // A small packed text can inflate to a very large one, so the text bound is passed along here
    // and not left to Read's own size check.
    const std::optional<std::string> text = engine::Inflate(packed, kMaxTextBytes);
    if (!text) {
        error = "record: not a whole deflated record";
        return std::nullopt;
    }
    return Read(*text, error);
}

// Lists every row, optional ones included, as copies that later changes in the game do not reach.
// The advert's entry depends on the clock, so the call belongs at the moment the record begins.
std::vector<std::pair<std::string, std::string>> CurrentState() {
    std::vector<std::pair<std::string, std::string>> state;
    for (const StateField& row : kState) state.emplace_back(std::string(row.name), StateText(row.field));
    return state;
}

// Values are not checked again, so they must come from Read or CurrentState. They are applied in
// the order of the list, and fields it does not name are left alone.
void TakeState(const std::vector<std::pair<std::string, std::string>>& state) {
    for (const auto& [name, value] : state)
        if (const StateField* row = StateRow(name)) ApplyState(*row, value);
}

} // namespace run_record
