#pragma once
// Reading sound recipes from content JSON, with checks: a missing, mistyped, out-of-range or
// unknown field gives no recipe and one line naming the file and the field.
//
//   effect: { "peak": 0.8, "layers": [ layer, ... ] }
//   layer:  { "wave": "sine|square|triangle|saw|noise", "freq": 880, "duty": 0.5,
//             "envelope": { "attack": 0.01, "decay": 0.1, "sustain": 0.5, "hold": 0, "release": 0.2 },
//             "sweep": { "to": 440, "time": 0.1, "curve": "exp|linear" },
//             "vibrato": { "rate": 6, "depth": 0.5, "shape": "sine|square|triangle" },
//             "arpeggio": { "semitones": [0, 4, 7], "step": 0.05, "loop": false },
//             "filter": { "type": "lowpass|highpass|bandpass", "cutoff": 2000, "to": 500, "q": 0.7 },
//             "volume": 1, "start": 0, "seed": 1 }
//   song:   { "tempo": 120, "beatsPerBar": 4, "stepsPerBeat": 4, "bars": 4, "peak": 0.7,
//             "instruments": { "bass": [ layer, ... ] },   (layers written at C4; "freq" defaults to it)
//             "tracks": [ { "instrument": "bass", "volume": 0.5,
//                           "pattern": [ "C2 . - . G2 . C3 .  ...", ... ] } ] }
// A pattern is one text per bar (they repeat when the song is longer), one token per step:
// a note ("C4", "F#3", "Bb2"), a chord ("C4+E4+G4"), "x" (the instrument as written, for
// drums), "." (rest) or "-" (the previous note goes on).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "engine/audio/synth/Recipe.h"

namespace engine::synth {

// `context` names the recipe in messages, e.g. "pickups.json: effects.coin".
std::optional<Effect> ParseEffect(const nlohmann::json& node, const std::string& context, std::string& error);
std::optional<Song> ParseSong(const nlohmann::json& node, const std::string& context, std::string& error);

} // namespace engine::synth
