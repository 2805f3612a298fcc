// The synthesizer: what a recipe sounds like (pitch, length, level, loop seam) and how a bad
// recipe is refused.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "AudioFixture.h"
#include "engine/audio/synth/RecipeParse.h"
#include "engine/audio/synth/Synth.h"

namespace {

using audiotest::MeasuredFrequency;
using audiotest::Rms;
using nlohmann::json;
namespace synth = engine::synth;

// Parses a recipe the test expects to be valid, under the name "test", which the parser puts at
// the front of its messages. A refused recipe fails the test with the parser's error, yet an empty
// Effect is returned so the caller never reads an empty optional. ASSERT_TRUE would not compile
// here, since it returns void.
synth::Effect Effect(const std::string& text) {
    std::string error;
    std::optional<synth::Effect> effect = synth::ParseEffect(json::parse(text), "test", error);
    EXPECT_TRUE(effect) << error;
    return effect.value_or(synth::Effect{});
}

// The same arrangement for songs: a refusal is recorded as a failure and the test goes on with an
// empty Song.
synth::Song Song(const std::string& text) {
    std::string error;
    std::optional<synth::Song> song = synth::ParseSong(json::parse(text), "test", error);
    EXPECT_TRUE(song) << error;
    return song.value_or(synth::Song{});
}

TEST(Synth, EveryWaveSoundsAtItsFrequencyForItsEnvelope) {
    for (const char* wave : {"sine", "square", "triangle", "saw"}) {
        SCOPED_TRACE(wave);
        // The raw string is cut inside the quotes of the wave's value: the first literal ends with
        // the opening quote and the next begins with the closing one.
        const synth::Effect effect = Effect(R"({"peak": 0.5, "layers": [{"wave": ")" + std::string(wave) + R"(",
            "freq": 500, "envelope": {"attack": 0.01, "decay": 0.1, "sustain": 0.5, "hold": 0.2, "release": 0.19}}]})");
        const std::vector<float> sound = synth::RenderEffect(effect);
        // Attack, decay, hold and release add up: 0.01 + 0.1 + 0.2 + 0.19 = 0.5 s. Sustain is a
        // level and adds no time.
        EXPECT_NEAR(static_cast<double>(sound.size()) / audiotest::kRate, 0.5, 1e-4);
        EXPECT_NEAR(MeasuredFrequency(sound, 0.0, 0.5), 500, 1);
        // Silent at both ends (no click), loudest after the attack, scaled to the peak.
        EXPECT_LT(std::fabs(sound.front()), 1e-3f);
        // Looser than the check at the start, as the last sample may lie just before the release
        // reaches zero.
        EXPECT_LT(std::fabs(sound.back()), 0.01f);
        // The peak is applied in this conversion to 16-bit samples, so the level is checked on its
        // result and not on the floats.
        const std::vector<std::int16_t> samples = synth::ToClipSamples(sound, effect.peak);
        // Compared by magnitude, because the loudest sample may lie in the negative half of the
        // wave. std::abs works on int here, so even -32768 has a valid magnitude.
        const auto loudest = *std::max_element(samples.begin(), samples.end(),
                                               [](auto a, auto b) { return std::abs(a) < std::abs(b); });
        EXPECT_NEAR(std::abs(loudest) / 32767.0, 0.5, 1e-3);
    }
}

TEST(Synth, PitchMovesWithSweepArpeggioAndVibrato) {
    const std::vector<float> sweep = synth::RenderEffect(Effect(R"({"layers": [{"wave": "sine", "freq": 200,
        "sweep": {"to": 800, "time": 0.4}, "envelope": {"sustain": 1, "hold": 0.6}}]})"));
    // The glide multiplies the frequency by 4 in 0.4 s. The middle of the window is 0.025 s, a
    // 0.0625 part of the way, which gives about 218 Hz. A glide linear in hertz would be at 237.5
    // there, outside the tolerance of 12.
    EXPECT_NEAR(MeasuredFrequency(sweep, 0.0, 0.05), 200 * std::pow(4.0, 0.0625), 12);  // mid-window of a glide
    EXPECT_NEAR(MeasuredFrequency(sweep, 0.42, 0.6), 800, 2);                         // held at the target

    const std::vector<float> arpeggio = synth::RenderEffect(Effect(R"({"layers": [{"wave": "sine", "freq": 440,
        "arpeggio": {"semitones": [0, 12, 7], "step": 0.1}, "envelope": {"sustain": 1, "hold": 0.4}}]})"));
    EXPECT_NEAR(MeasuredFrequency(arpeggio, 0.0, 0.1), 440, 2);
    // Twelve semitones are an octave, so the second step doubles 440 to 880 Hz.
    EXPECT_NEAR(MeasuredFrequency(arpeggio, 0.1, 0.2), 880, 4);
    // This window is where a fourth step would be. Starting the list again would give 440 Hz;
    // holding the 7 semitones gives about 659 Hz.
    EXPECT_NEAR(MeasuredFrequency(arpeggio, 0.3, 0.4), 440 * std::pow(2.0, 7 / 12.0), 3);  // the last step holds

    // A square vibrato of ±2 semitones is a two-tone siren: half a cycle high, half low.
    const std::vector<float> siren = synth::RenderEffect(Effect(R"({"layers": [{"wave": "sine", "freq": 600,
        "vibrato": {"rate": 2, "depth": 2, "shape": "square"}, "envelope": {"sustain": 1, "hold": 1}}]})"));
    // At 2 cycles a second each half lasts 0.25 s. Both windows stay 20 ms clear of the flips, so
    // neither mixes the two tones: about 673 Hz first, then about 535 Hz.
    EXPECT_NEAR(MeasuredFrequency(siren, 0.02, 0.23), 600 * std::pow(2.0, 2 / 12.0), 3);
    EXPECT_NEAR(MeasuredFrequency(siren, 0.27, 0.48), 600 * std::pow(2.0, -2 / 12.0), 3);
}

// High-frequency content: the loudness of the sample-to-sample differences.
double Roughness(const std::vector<float>& s) {
    // The first difference has no predecessor and stays 0. Dividing by the sound's own loudness
    // makes the result independent of volume, so a filter that merely turned the noise down would
    // not pass as a lowpass. The sound must not be silent, or the division is by zero.
    std::vector<float> d(s.size());
    for (std::size_t i = 1; i < s.size(); ++i) d[i] = s[i] - s[i - 1];
    return Rms(d) / Rms(s);
}

TEST(Synth, FiltersShapeNoiseAndNoiseFollowsItsSeed) {
    // The extra text is spliced in after the envelope, still inside the layer, so it has to be
    // empty or start with a comma.
    auto noise = [](const std::string& extra) {
        return synth::RenderEffect(Effect(R"({"layers": [{"wave": "noise", "freq": 44100,
            "envelope": {"sustain": 1, "hold": 0.3})" + extra + "}]}"));
    };
    const std::vector<float> white = noise("");
    const std::vector<float> low = noise(R"(, "filter": {"type": "lowpass", "cutoff": 500})");
    const std::vector<float> high = noise(R"(, "filter": {"type": "highpass", "cutoff": 8000})");
    EXPECT_LT(Roughness(low), Roughness(white) * 0.2);
    EXPECT_GT(Roughness(high), Roughness(white));
    // Compared sample for sample: the noise must start afresh from its seed at each render and
    // carry nothing over from the renders before it.
    EXPECT_EQ(noise(""), white);                       // the same recipe, the same sound
    EXPECT_NE(noise(R"(, "seed": 2)"), white);
}

TEST(Synth, LayersStartLateAndAddUp) {
    const std::vector<float> sound = synth::RenderEffect(Effect(R"({"layers": [
        {"wave": "sine", "freq": 300, "envelope": {"sustain": 1, "hold": 0.1}},
        {"wave": "sine", "freq": 900, "start": 0.2, "envelope": {"sustain": 1, "hold": 0.1}}]})"));
    // The length is where the last layer ends, 0.2 + 0.1 = 0.3 s, and not the sum of the layers'
    // lengths.
    EXPECT_NEAR(static_cast<double>(sound.size()) / audiotest::kRate, 0.3, 1e-4);
    EXPECT_NEAR(MeasuredFrequency(sound, 0.0, 0.1), 300, 1);
    // The first layer ends at sample 4410 and the second starts at 8820; the window lies just
    // inside. The comparison with zero is exact because no layer may write anything there.
    EXPECT_EQ(Rms(sound, 4500, 8800), 0.0);  // the gap between them
    EXPECT_NEAR(MeasuredFrequency(sound, 0.2, 0.3), 900, 2);
}

// A member without its surrounding braces, to be spliced into a song's "instruments" object. It
// gives no frequency, as the notes of the pattern supply it.
constexpr const char* kOrgan = R"("organ": [{"wave": "sine", "envelope": {"attack": 0.005, "sustain": 1, "release": 0.2}}])";

TEST(Synth, SongsPlayTheirPatternsInTime) {
    // 120 beats a minute, two steps a beat: 0.25 s a step, 2 s a pass.
    const synth::Song song = Song(std::string(R"({"tempo": 120, "beatsPerBar": 4, "stepsPerBeat": 2, "bars": 1,
        "instruments": {)") + kOrgan + R"(}, "tracks": [{"instrument": "organ", "pattern": ["A4 - . . C4+G4 . . ."]}]})");
    const std::vector<float> pass = synth::RenderSong(song);
    // One bar of 4 beats at 120 a minute is 2 s, or 88200 samples at 44100 a second. The pattern's
    // 8 entries are 4 beats of 2 steps.
    EXPECT_EQ(pass.size(), 88200u);
    EXPECT_NEAR(MeasuredFrequency(pass, 0.0, 0.5), 440, 1);        // A4 tied over two steps
    // The tied A4 ends at 0.5 s and its 0.2 s release at 0.7 s, so the window from 0.75 s to 1 s
    // must be silent.
    EXPECT_LT(Rms(pass, 33075, 44100), 1e-6);  // released, then a rest
    // Step 5 starts at 1 s, sample 44100, and lasts until sample 55125.
    EXPECT_GT(Rms(pass, 44100, 55125), 0.1);   // the chord
}

TEST(Synth, NotesRingingPastTheEndCarryOnAtTheStart) {
    // The last step's note has a long release: its tail must open the next pass, so that the
    // loop point is as smooth as any other instant of the song.
    const synth::Song song = Song(R"({"tempo": 120, "beatsPerBar": 4, "stepsPerBeat": 1, "bars": 1,
        "instruments": {"bell": [{"wave": "sine", "envelope": {"attack": 0.01, "sustain": 1, "release": 0.4}}]},
        "tracks": [{"instrument": "bell", "pattern": [". . . C5"]}]})");
    const std::vector<float> pass = synth::RenderSong(song);
    // The note fills the last step, from 1.5 s to 2 s, and rings for 0.4 s more. That tail must
    // not lengthen the pass.
    ASSERT_EQ(pass.size(), 88200u);
    // The pattern opens with a rest, so whatever sounds in the first 0.1 s can only be the tail
    // carried round.
    EXPECT_GT(Rms(pass, 0, 4410), 0.1);
    float largestStep = 0;
    // The index wraps, so the last pair compares the final sample with the first one, which is the
    // loop point itself.
    for (std::size_t i = 0; i < pass.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(pass[(i + 1) % pass.size()] - pass[i]));
    EXPECT_LT(largestStep, 2 * std::numbers::pi * 523.25 / audiotest::kRate * 1.05);  // a sine's own steepest step
}

TEST(Synth, MalformedRecipesNameTheField) {
    struct Case {
        const char* recipe;
        // Chooses the parser: ParseSong when true, ParseEffect when false.
        bool song;
        const char* message;
    };
    const std::string organ = kOrgan;
    // Wraps the given tracks in an otherwise valid song with one bar of 2 beats by 2 steps, so a
    // pattern needs 4 steps and the only fault is the one in the track.
    auto songWith = [&](const std::string& tracks) {
        return R"({"tempo": 120, "beatsPerBar": 2, "stepsPerBeat": 2, "bars": 1, "instruments": {)" + organ +
               R"(}, "tracks": [)" + tracks + "]}";
    };
    // Step 1 is a rest, so the tie in step 2 has no note to lengthen. Messages count steps from 1
    // but list entries from 0.
    const std::string badTie = songWith(R"({"instrument": "organ", "pattern": [". - C4 ."]})");
    const std::string badNote = songWith(R"({"instrument": "organ", "pattern": ["H4 . . ."]})");
    const std::string shortBar = songWith(R"({"instrument": "organ", "pattern": ["C4 . ."]})");
    // The pattern itself is well formed, which leaves the unknown instrument as the fault to
    // report.
    const std::string noInstrument = songWith(R"({"instrument": "drums", "pattern": ["x . . ."]})");
    // Some entries point into the strings built above, which therefore have to outlive this table.
    // The last recipe also lacks its instruments, so it shows that the tempo's range is reported
    // first.
    const Case cases[] = {
        {R"({"peak": 0.5})", false, "test.layers is missing"},
        {R"({"layers": []})", false, "test.layers must be a non-empty list"},
        {R"({"layers": [{"wave": "sinus", "freq": 1, "envelope": {"hold": 1}}]})", false,
         "test.layers[0].wave is 'sinus', not one of sine, square, triangle, saw, noise"},
        {R"({"layers": [{"wave": "sine", "freq": "high", "envelope": {"hold": 1}}]})", false,
         "test.layers[0].freq has the wrong type"},
        {R"({"layers": [{"wave": "sine", "envelope": {"hold": 1}}]})", false, "test.layers[0].freq is missing"},
        {R"({"layers": [{"wave": "sine", "freq": 440}]})", false, "test.layers[0].envelope is missing"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "envelope": {"attack": -1, "hold": 1}}]})", false,
         "test.layers[0].envelope.attack must be within 0 .. 30"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "envelope": {"sustain": 0.5}}]})", false,
         "test.layers[0].envelope.release leaves the envelope with no length"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "envelope": {"hold": 1}, "fliter": {}}]})", false,
         "test.layers[0].fliter is not a known field"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "envelope": {"hold": 1}, "filter": {"cutoff": 100}}]})", false,
         "test.layers[0].filter.type is missing"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "envelope": {"hold": 1}, "sweep": 3}]})", false,
         "test.layers[0].sweep must be an object"},
        {R"({"layers": [{"wave": "sine", "freq": 440, "envelope": {"hold": 1}, "arpeggio": {"semitones": [], "step": 1}}]})",
         false, "test.layers[0].arpeggio.semitones must be a non-empty list"},
        {badTie.c_str(), true, "test.tracks[0].pattern[0] step 2: '-' follows no note"},
        {badNote.c_str(), true, "test.tracks[0].pattern[0] step 1: 'H4' is not a note, chord, 'x', '.' or '-'"},
        {shortBar.c_str(), true, "test.tracks[0].pattern[0] has 3 steps, not 4"},
        {noInstrument.c_str(), true, "test.tracks[0].instrument names no instrument 'drums'"},
        {R"({"tempo": 120, "bars": 1, "tracks": []})", true, "test.instruments is missing"},
        {R"({"tempo": 1000, "bars": 1})", true, "test.tempo must be within 30 .. 300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        // A fresh string for each case, so that a message left by the one before cannot satisfy
        // the comparison.
        std::string error;
        const json node = json::parse(c.recipe);
        const bool parsed = c.song ? synth::ParseSong(node, "test", error).has_value()
                                   : synth::ParseEffect(node, "test", error).has_value();
        EXPECT_FALSE(parsed);
        // The whole text is compared, path and wording alike, so rewording a parser message means
        // changing the table too.
        EXPECT_EQ(error, c.message);
    }
}

} // namespace
