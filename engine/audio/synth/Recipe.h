#pragma once
// Sound recipes as plain data: what content/sounds/*.json describe and the synthesizer
// renders. An effect is a few layers mixed together; a song is instruments (layers again)
// playing note patterns. All times in seconds, frequencies in Hz.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::synth {

enum class Wave { Sine, Square, Triangle, Saw, Noise };
enum class Curve { Exponential, Linear };
enum class FilterType { LowPass, HighPass, BandPass };

// Attack to full level, decay to the sustain level, hold it, release to silence.
struct Envelope {
    float attack = 0;
    float decay = 0;
    float sustain = 1;  // 0..1
    float hold = 0;
    float release = 0;
    float length() const { return attack + decay + hold + release; }
};

// Pitch glides from the layer's frequency to `to` over `time` (the whole layer when absent).
struct Sweep {
    float to = 0;
    std::optional<float> time;
    Curve curve = Curve::Exponential;
};

// Periodic pitch wobble (a siren is a slow, deep one with a square shape).
struct Vibrato {
    float rate = 0;   // Hz
    float depth = 0;  // semitones either side
    Wave shape = Wave::Sine;  // sine, square or triangle
};

// Steps through pitch offsets, one every `step` seconds; the last one holds unless looping.
struct Arpeggio {
    std::vector<float> semitones;
    float step = 0;
    bool loop = false;
};

// A two-pole filter whose cutoff may glide (exponentially) to `to` over the layer.
struct Filter {
    FilterType type = FilterType::LowPass;
    float cutoff = 0;
    std::optional<float> to;
    float q = 0.7071f;
};

struct Layer {
    Wave wave = Wave::Sine;
    float frequency = 0;  // for noise: how often a new random value is drawn
    float duty = 0.5f;    // square waves: the share of each period spent high
    Envelope envelope;
    std::optional<Sweep> sweep;
    std::optional<Vibrato> vibrato;
    std::optional<Arpeggio> arpeggio;
    std::optional<Filter> filter;
    float volume = 1;
    float start = 0;  // delay from the start of the sound
    unsigned seed = 1;  // noise sequence; a fixed seed keeps every build of the sound the same
    float end() const { return start + envelope.length(); }
};

struct Effect {
    std::vector<Layer> layers;
    float peak = 0.8f;  // the rendered sound is scaled so its loudest sample has this level
};

// One note event of a track, in steps from the start of the song.
struct NoteEvent {
    int step = 0;
    int steps = 1;            // length including ties
    std::vector<float> semitones;  // relative to C4; empty: the instrument as written (a hit)
};

// Instrument layers are written at C4 (261.63 Hz); a note transposes them.
struct Track {
    std::string instrument;
    float volume = 1;
    std::vector<NoteEvent> notes;
};

struct Song {
    float tempo = 120;  // beats per minute
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    int bars = 1;
    float peak = 0.7f;
    std::map<std::string, std::vector<Layer>> instruments;
    std::vector<Track> tracks;
    float stepSeconds() const { return 60.0f / tempo / static_cast<float>(stepsPerBeat); }
    int totalSteps() const { return bars * beatsPerBar * stepsPerBeat; }
};

} // namespace engine::synth
