/*
 * Turns JSON nodes into the plain recipe structs that the synthesizer renders, or into a single
 * line saying what is wrong. ParseEffect and ParseSong each build a Reader for the top node, which
 * hands nested objects and list items to the Read... functions; each of those builds its own
 * Reader and returns an error text, empty on success. The text passes back up through
 * Reader::Adopt, so a failure deep in a layer discards the whole recipe. In a song, the order
 * matters: timing fields first, then instruments, then tracks, because a track is checked against
 * both.
 */
#include "engine/audio/synth/RecipeParse.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <initializer_list>
#include <sstream>
#include <string_view>
#include <utility>

#include "engine/scene/Params.h"

namespace engine::synth {
namespace {

using nlohmann::json;

// Base pitch of instrument layers. The renderer multiplies it by 2^(semitones / 12), so A4, 9
// semitones up, gives 261.6256 * 1.6818 = 440 Hz.
constexpr float kC4 = 261.6256f;
// Upper bound for sweep targets and filter cutoffs; a layer's own "freq" has a separate, higher
// limit in ReadLayer.
constexpr float kHighestFrequency = 22050;

// Reads the fields of one JSON object: typed values and unknown fields through Params, plus
// the checks Params leaves to its users (ranges, names, nested objects). The first failure wins.
class Reader {
public:
    // params_ is built from the member path_, as the parameter has been moved from by then. This
    // relies on path_ being declared before params_.
    Reader(const json& node, std::string path) : path_(std::move(path)), params_(node, path_) {}

    template <typename T>
    void Read(std::string_view key, T& out) { params_.Read(key, out); }
    template <typename T>
    void Optional(std::string_view key, T& out) { params_.ReadOptional(key, out); }
    bool Has(std::string_view key) { return params_.Has(key); }
    const json& At(std::string_view key) { return params_.At(key); }
    std::string PathOf(std::string_view key) const { return fmt::format("{}.{}", path_, key); }

    void Fail(std::string_view key, std::string_view why) { params_.Fail(key, why); }
    // Does nothing once a failure is recorded, so checks can follow a read without testing it: a
    // value that could not be read is not also reported as out of range.
    void Require(bool good, std::string_view key, std::string_view why) {
        if (ok() && !good) Fail(key, why);
    }
    void Range(std::string_view key, float value, float lowest, float highest) {
        Require(value >= lowest && value <= highest, key, fmt::format("must be within {} .. {}", lowest, highest));
    }
    void Positive(std::string_view key, float value, float highest) {
        Require(value > 0 && value <= highest, key, fmt::format("must be above 0 and at most {}", highest));
    }

    // A name out of a fixed list, read into the matching value.
    template <typename E, std::size_t N>
    void Choice(std::string_view key, E& out, const std::array<std::pair<std::string_view, E>, N>& choices,
                bool required) {
        std::string name;
        if (required) Read(key, name);
        else Optional(key, name);
        // An absent optional name leaves `name` empty, and `out` keeps the default its struct gave
        // it.
        if (!ok() || name.empty()) return;
        for (const auto& [text, value] : choices)
            if (text == name) {
                out = value;
                return;
            }
        // Reached only when nothing matched; the message lists the accepted names, so it stays
        // right when a table changes.
        std::string names;
        for (const auto& [text, value] : choices) names += (names.empty() ? "" : ", ") + std::string(text);
        Fail(key, fmt::format("is '{}', not one of {}", name, names));
    }

    // A nested object read by `parse`; absent is fine unless required.
    template <typename Parse>
    void Object(std::string_view key, bool required, Parse parse) {
        // After a failure nested objects are skipped altogether, so a later one cannot add a
        // second message.
        if (!ok()) return;
        if (!Has(key)) {
            if (required) Fail(key, "is missing");
            return;
        }
        if (!At(key).is_object()) return Fail(key, "must be an object");
        // `parse` gets the full path of the nested object, so its message already names the field
        // and is taken over as it is instead of going through Fail.
        Adopt(parse(At(key), PathOf(key)));
    }

    // A non-empty array whose items are read by `parse(item, path)`.
    template <typename Parse>
    void Array(std::string_view key, Parse parse) {
        if (!ok()) return;
        if (!Has(key)) return Fail(key, "is missing");
        const json& items = At(key);
        if (!items.is_array() || items.empty()) return Fail(key, "must be a non-empty list");
        // ok() in the condition ends the loop at the first bad item. Items are not checked to be
        // objects here; that is left to `parse`.
        for (std::size_t i = 0; i < items.size() && ok(); ++i)
            Adopt(parse(items[i], fmt::format("{}[{}]", PathOf(key), i)));
    }

    // Takes the result of a nested parse, where empty means success, and keeps the first non-empty
    // one.
    void Adopt(const std::string& error) {
        if (error_.empty()) error_ = error;
    }
    bool ok() const { return params_.ok() && error_.empty(); }
    // The first failure, a field nobody read among them.
    std::string error() {
        // Call error() last, after every field has been read, or valid fields would count as
        // unknown. The check is left out after a nested failure, because Object and Array then
        // return early and leave fields unread that are not at fault.
        if (error_.empty()) params_.FailOnUnread();
        return params_.ok() ? error_ : params_.error();
    }

private:
    std::string path_;
    Params params_;
    std::string error_;  // a nested object's failure
};

// Needed before a Reader is built on a node nobody has checked: the items of Array and the top
// nodes. Reader::Object makes this check itself, so the readers of envelope, sweep, vibrato,
// arpeggio and filter go without it.
std::string NotAnObject(const json& node, const std::string& path) {
    return node.is_object() ? std::string() : path + " must be an object";
}

template <typename E, std::size_t N>
using Choices = std::array<std::pair<std::string_view, E>, N>;
constexpr Choices<Wave, 5> kWaves{{{"sine", Wave::Sine},
                                   {"square", Wave::Square},
                                   {"triangle", Wave::Triangle},
                                   {"saw", Wave::Saw},
                                   {"noise", Wave::Noise}}};
// A subset of the waves: "saw" and "noise" are refused as vibrato shapes.
constexpr Choices<Wave, 3> kLfoShapes{{{"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle}}};
constexpr Choices<Curve, 2> kCurves{{{"exp", Curve::Exponential}, {"linear", Curve::Linear}}};
constexpr Choices<FilterType, 3> kFilterTypes{
    {{"lowpass", FilterType::LowPass}, {"highpass", FilterType::HighPass}, {"bandpass", FilterType::BandPass}}};

std::string ReadEnvelope(const json& node, const std::string& path, Envelope& e) {
    Reader r(node, path);
    r.Optional("attack", e.attack);
    r.Optional("decay", e.decay);
    r.Optional("sustain", e.sustain);
    r.Optional("hold", e.hold);
    r.Optional("release", e.release);
    for (const auto& [key, value] : {std::pair{"attack", e.attack}, {"decay", e.decay}, {"hold", e.hold},
                                     {"release", e.release}})
        r.Range(key, value, 0, 30);
    r.Range("sustain", e.sustain, 0, 1);
    // Each part may be 0 but not all of them. An envelope with only "sustain": 1 has length 0 + 0
    // + 0 + 0 and fails here, since sustain is a level and adds no time.
    r.Require(e.length() > 0, "release", "leaves the envelope with no length");
    return r.error();
}

std::string ReadSweep(const json& node, const std::string& path, Sweep& s) {
    Reader r(node, path);
    r.Read("to", s.to);
    // Must be above 0 because the renderer takes the logarithm of `to` divided by the layer's
    // frequency.
    r.Positive("to", s.to, kHighestFrequency);
    // Read through a local so that s.time stays empty when the field is absent, which the renderer
    // takes as the length of the layer.
    if (r.Has("time")) {
        float time = 0;
        r.Read("time", time);
        r.Positive("time", time, 30);
        s.time = time;
    }
    r.Choice("curve", s.curve, kCurves, false);
    return r.error();
}

std::string ReadVibrato(const json& node, const std::string& path, Vibrato& v) {
    Reader r(node, path);
    r.Read("rate", v.rate);
    r.Positive("rate", v.rate, 100);
    r.Read("depth", v.depth);
    r.Range("depth", v.depth, 0, 24);
    r.Choice("shape", v.shape, kLfoShapes, false);
    return r.error();
}

std::string ReadArpeggio(const json& node, const std::string& path, Arpeggio& a) {
    Reader r(node, path);
    r.Read("semitones", a.semitones);
    // The renderer picks an offset with index % count or count - 1, so an empty list would divide
    // by zero or wrap around. For the same reason "step", which it divides by, must be above 0.
    r.Require(!a.semitones.empty(), "semitones", "must be a non-empty list");
    for (float s : a.semitones) r.Range("semitones", s, -48, 48);
    r.Read("step", a.step);
    r.Positive("step", a.step, 10);
    r.Optional("loop", a.loop);
    return r.error();
}

std::string ReadFilter(const json& node, const std::string& path, Filter& f) {
    Reader r(node, path);
    r.Choice("type", f.type, kFilterTypes, true);
    r.Read("cutoff", f.cutoff);
    // The glide is computed as cutoff * (to / cutoff)^k, so neither end may be 0. With cutoff 2000
    // and to 500, halfway through the layer gives 2000 * 0.25^0.5 = 1000 Hz.
    r.Positive("cutoff", f.cutoff, kHighestFrequency);
    if (r.Has("to")) {
        float to = 0;
        r.Read("to", to);
        r.Positive("to", to, kHighestFrequency);
        f.to = to;
    }
    r.Optional("q", f.q);
    // The lower bound keeps q away from 0, which the filter divides by.
    r.Range("q", f.q, 0.1f, 30);
    return r.error();
}

// `instrument`: written at C4, so "freq" may be left out.
std::string ReadLayer(const json& node, const std::string& path, Layer& layer, bool instrument) {
    if (std::string e = NotAnObject(node, path); !e.empty()) return e;
    Reader r(node, path);
    r.Choice("wave", layer.wave, kWaves, true);
    // Set before reading, so an instrument layer without "freq" sounds at C4; an effect layer has
    // to give its own.
    layer.frequency = kC4;
    if (instrument) r.Optional("freq", layer.frequency);
    else r.Read("freq", layer.frequency);
    r.Positive("freq", layer.frequency, 100000);
    r.Optional("duty", layer.duty);
    r.Range("duty", layer.duty, 0.05f, 0.95f);
    r.Object("envelope", true, [&](const json& n, const std::string& p) { return ReadEnvelope(n, p, layer.envelope); });
    // Reads a part that the layer may lack. The slot is filled only when the key is present, as
    // the renderer decides by has-value whether to apply the part. A part that fails stays half
    // read in its slot, but the error drops the whole recipe.
    auto optionalPart = [&r](std::string_view key, auto& slot, auto read) {
        r.Object(key, false, [&](const json& n, const std::string& p) {
            slot.emplace();
            return read(n, p, *slot);
        });
    };
    optionalPart("sweep", layer.sweep, ReadSweep);
    optionalPart("vibrato", layer.vibrato, ReadVibrato);
    optionalPart("arpeggio", layer.arpeggio, ReadArpeggio);
    optionalPart("filter", layer.filter, ReadFilter);
    r.Optional("volume", layer.volume);
    r.Positive("volume", layer.volume, 4);
    r.Optional("start", layer.start);
    r.Range("start", layer.start, 0, 30);
    // Read as a signed int so that a negative seed is caught; converted to unsigned straight away,
    // -1 would pass as a huge positive number.
    int seed = 1;
    r.Optional("seed", seed);
    r.Require(seed > 0, "seed", "must be above 0");
    layer.seed = static_cast<unsigned>(seed);
    return r.error();
}

// "C4" → 0, "A4" → 9, "Bb2" → -26: semitones from C4.
std::optional<float> NoteSemitones(std::string_view name) {
    static constexpr int kClass[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    // Adds the note's place in its octave, the accidental, and 12 per octave away from 4. "F#3" is
    // 5 + 1 + (3 - 4) * 12 = -6. An accidental may cross the octave: "Cb4" gives -1, the same
    // pitch as "B3".
    int semitone = kClass[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') ++semitone, ++at;
    else if (name[at] == 'b') --semitone, ++at;
    const std::string_view octave = name.substr(at);
    // Two characters leave room for "10" or "-1"; a lone "-" gets through the loop and is refused
    // after it.
    if (octave.empty() || octave.size() > 2) return std::nullopt;
    int value = 0;
    bool negative = false;
    for (std::size_t i = 0; i < octave.size(); ++i) {
        if (i == 0 && octave[i] == '-') negative = true;
        else if (std::isdigit(static_cast<unsigned char>(octave[i]))) value = value * 10 + (octave[i] - '0');
        else return std::nullopt;
    }
    if (negative && octave.size() == 1) return std::nullopt;
    return static_cast<float>(semitone + ((negative ? -value : value) - 4) * 12);
}

// One step token: a note, a chord, a hit, a rest or a tie.
std::string ReadToken(std::string_view token, int step, Track& track) {
    if (token == ".") return {};
    if (token == "-") {
        // A tie must start exactly where the last note ends, so one after a rest fails. Steps
        // count from the start of the song, so a tie may open a bar: a note at step 15 of a
        // 16-step bar is lengthened by "-" at step 16.
        if (track.notes.empty() || track.notes.back().step + track.notes.back().steps != step)
            return "'-' follows no note";
        ++track.notes.back().steps;
        return {};
    }
    NoteEvent note{step, 1, {}};
    if (token != "x") {
        std::size_t from = 0;
        // Using <= makes a trailing "+" fail: in "C4+" the second round starts at 3, the token's
        // size, and finds an empty name. Without one, `from` ends at size + 1 and the loop stops.
        while (from <= token.size()) {
            const std::size_t plus = std::min(token.find('+', from), token.size());
            const std::optional<float> semitones = NoteSemitones(token.substr(from, plus - from));
            if (!semitones) return fmt::format("'{}' is not a note, chord, 'x', '.' or '-'", token);
            note.semitones.push_back(*semitones);
            from = plus + 1;
        }
    }
    track.notes.push_back(std::move(note));
    return {};
}

std::string ReadTrack(const json& node, const std::string& path, const Song& song, Track& track) {
    if (std::string e = NotAnObject(node, path); !e.empty()) return e;
    Reader r(node, path);
    r.Read("instrument", track.instrument);
    // Looks in the instruments already read into `song`, and guards the renderer's at(), which
    // throws on an unknown name.
    r.Require(song.instruments.count(track.instrument) != 0, "instrument",
              fmt::format("names no instrument '{}'", track.instrument));
    r.Optional("volume", track.volume);
    r.Positive("volume", track.volume, 4);
    std::vector<std::string> bars;
    r.Read("pattern", bars);
    r.Require(!bars.empty(), "pattern", "must be a non-empty list");
    // Must come before the loop, which takes the bar number modulo bars.size() and would divide by
    // zero on an empty pattern.
    if (!r.ok()) return r.error();
    const int stepsPerBar = song.beatsPerBar * song.stepsPerBeat;
    for (int bar = 0; bar < song.bars && r.ok(); ++bar) {
        // Repeats the pattern over the song: with 2 texts and 4 bars the indexes run 0, 1, 0, 1.
        // Each pass parses the text again, because its notes land on new steps.
        const auto index = static_cast<std::size_t>(bar) % bars.size();
        const std::string where = fmt::format("pattern[{}]", index);
        std::istringstream tokens(bars[index]);
        std::string token;
        int step = 0;
        while (tokens >> token && r.ok()) {
            // Tokens beyond the bar are counted but not read, so the message below can give the
            // full number, such as "has 17 steps, not 16".
            if (step < stepsPerBar) {
                const std::string why = ReadToken(token, bar * stepsPerBar + step, track);
                r.Require(why.empty(), where, fmt::format("step {}: {}", step + 1, why));
            }
            ++step;
        }
        // If a token failed, the count is incomplete, but Require then ignores this check and the
        // token's message stands.
        r.Require(step == stepsPerBar, where, fmt::format("has {} steps, not {}", step, stepsPerBar));
    }
    return r.error();
}

} // namespace

// `error` is overwritten on every call and is empty exactly when a recipe is returned.
std::optional<Effect> ParseEffect(const json& node, const std::string& context, std::string& error) {
    if (error = NotAnObject(node, context); !error.empty()) return std::nullopt;
    Reader r(node, context);
    Effect effect;
    r.Optional("peak", effect.peak);
    r.Positive("peak", effect.peak, 1);
    // Each layer is added first and filled in place; the reference from emplace_back stays valid
    // because the list does not grow during ReadLayer.
    r.Array("layers", [&](const json& n, const std::string& p) { return ReadLayer(n, p, effect.layers.emplace_back(), false); });
    error = r.error();
    if (!error.empty()) return std::nullopt;
    return effect;
}

std::optional<Song> ParseSong(const json& node, const std::string& context, std::string& error) {
    if (error = NotAnObject(node, context); !error.empty()) return std::nullopt;
    Reader r(node, context);
    Song song;
    r.Read("tempo", song.tempo);
    // These limits keep stepSeconds() from dividing by zero and bound a song to 64 * 16 * 8 = 8192
    // steps.
    r.Range("tempo", song.tempo, 30, 300);
    r.Optional("beatsPerBar", song.beatsPerBar);
    r.Range("beatsPerBar", static_cast<float>(song.beatsPerBar), 1, 16);
    r.Optional("stepsPerBeat", song.stepsPerBeat);
    r.Range("stepsPerBeat", static_cast<float>(song.stepsPerBeat), 1, 8);
    r.Read("bars", song.bars);
    r.Range("bars", static_cast<float>(song.bars), 1, 64);
    r.Optional("peak", song.peak);
    r.Positive("peak", song.peak, 1);
    r.Object("instruments", true, [&](const json& instruments, const std::string& path) -> std::string {
        if (instruments.empty()) return path + " must name at least one instrument";
        // Instrument names are free keys, so they are walked directly; a Reader would reject them
        // as unknown fields.
        for (const auto& [name, layers] : instruments.items()) {
            const std::string where = fmt::format("{}.{}", path, name);
            if (!layers.is_array() || layers.empty()) return where + " must be a non-empty list of layers";
            std::vector<Layer>& list = song.instruments[name];
            for (std::size_t i = 0; i < layers.size(); ++i)
                if (std::string e = ReadLayer(layers[i], fmt::format("{}[{}]", where, i), list.emplace_back(), true);
                    !e.empty())
                    return e;
        }
        return {};
    });
    // Runs only if everything above was valid, so ReadTrack can rely on the song's timing and
    // instruments.
    r.Array("tracks", [&](const json& n, const std::string& p) { return ReadTrack(n, p, song, song.tracks.emplace_back()); });
    error = r.error();
    if (!error.empty()) return std::nullopt;
    return song;
}

} // namespace engine::synth
