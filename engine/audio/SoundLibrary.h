#pragma once
// Every sound of the game, synthesized at start-up from the recipes in content/sounds/*.json
// (effects and songs, see synth/RecipeParse.h), by name; and the slot table of
// content/sounds/slots.json, which says which sound fills each sound slot of the game:
//
//   { "gameState": { "audioButton": "button", ... },   (fields of the game state)
//     "objects":   { "coinPickup": "coin", ... } }     (sounds that object templates carry)
//
// Recipes render on every core at once, or come from the clip cache when one is set.
// Slot names are unique across the groups. Templates name sounds directly ("clip": "coin").
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Params.h"

namespace engine {

class SoundLibrary {
public:
    using SlotTable = std::map<std::string, std::string, std::less<>>;  // slot -> sound name

    // Reads and renders every recipe file of `folder`, then its slots.json. Returns an empty
    // text on success; otherwise one line naming the file and the field, and the library is
    // left empty.
    std::string LoadFolder(const std::filesystem::path& folder);
    // Where rendered clips are kept between launches (see ClipCache.h); none: always render.
    void SetCacheFolder(std::optional<std::filesystem::path> folder) { cacheFolder_ = std::move(folder); }
    // Silent clips of each sound's exact length instead of rendered ones, for a run nobody
    // hears (a replay): how long a sound plays can change a run, what it sounds like cannot.
    // Nothing is rendered, cached or checked for silence.
    void SetSilent(bool silent) { silent_ = silent; }
    AudioClip* Find(std::string_view name) const;
    // The sound of a slot ("audioButton"); nullptr for a slot the table lacks.
    AudioClip* ForSlot(std::string_view slot) const;
    // Slot tables by group ("gameState", "objects").
    const std::map<std::string, SlotTable, std::less<>>& slotGroups() const { return slotGroups_; }
    const std::map<std::string, std::unique_ptr<AudioClip>, std::less<>>& clips() const { return clips_; }
    void Clear();

private:
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::map<std::string, SlotTable, std::less<>> slotGroups_;
    std::optional<std::filesystem::path> cacheFolder_;
    bool silent_ = false;
};

// The game's library, which templates resolve sound names against: load it before templates.
SoundLibrary& Sounds();

// Reads a sound name from a component's tuning values: absent keeps `out`, "" clears it, and a
// name the library lacks fails the field.
void ReadClip(Params& p, std::string_view key, AudioClip*& out);
// The same for a component that keeps the name and finds the sound when it plays it; the
// name is checked while content::NamesCheckedAgainstLibraries() holds.
void ReadSoundName(Params& p, std::string_view key, std::string& out);
void ReadSoundNames(Params& p, std::string_view key, std::vector<std::string>& out);

} // namespace engine
