/*
 * Turns a folder of JSON recipes into the clips the game plays, and maps slot names to those
 * clips. LoadFolder reads the files into jobs, takes samples from the disk cache where it can,
 * renders the rest on several threads, then adds the clips and checks the slot file against them.
 * It returns an empty string on success; on a fault it returns the message and leaves the library
 * empty. The library owns the clips, so pointers it hands out last until the next Clear or
 * LoadFolder. The parameter readers at the end look names up in the shared library, so ReadClip
 * needs it loaded first.
 */
#include "engine/audio/SoundLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

#include "engine/audio/ClipCache.h"
#include "engine/audio/synth/RecipeParse.h"
#include "engine/base/Content.h"
#include "engine/audio/synth/Synth.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view kSlotFile = "slots.json";

// The file's JSON, or the message saying why not.
std::optional<json> ReadJson(const fs::path& file, std::string& error) {
    std::optional<json> node = content::ParseFile(file, error);
    // Arrays and bare values are valid JSON too, but the loader walks the result as named fields.
    if (node && !node->is_object()) {
        error = fmt::format("{}: is not a valid recipe file (the top level must be an object)", file.filename().string());
        return std::nullopt;
    }
    return node;
}

bool IsSoundName(std::string_view name) {
    // "hit_01" passes; "Hit-1" fails on the capital and the dash.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// Sound name -> the file that defined it, to report a name used twice.
using Origins = std::map<std::string, std::string, std::less<>>;

// Returns an empty string when the name is good and records it. One `origins` serves all files and
// both groups, so an effect and a song cannot share a name.
std::string CheckName(const std::string& file, std::string_view group, const std::string& name, Origins& origins) {
    if (!IsSoundName(name)) return fmt::format("{}: {}.{} must be a name of a-z, 0-9 and _", file, group, name);
    if (const auto found = origins.find(name); found != origins.end())
        return fmt::format("{}: {}.{} is already defined in {}", file, group, name, found->second);
    origins.emplace(name, file);
    return {};
}

// One recipe read from a file, to be rendered.
struct Job {
    std::string name, context;
    std::variant<synth::Effect, synth::Song> recipe;
    std::uint64_t key = 0;  // in the clip cache
    std::vector<std::int16_t> samples;
    bool done = false;  // the samples are at hand (cached or silent): nothing to render or store
};

// Writes to its own job alone, which is why the threads of RenderAll need no lock around it.
void Render(Job& job) {
    if (job.done) return;
    if (const auto* effect = std::get_if<synth::Effect>(&job.recipe))
        job.samples = synth::ToClipSamples(synth::RenderEffect(*effect), effect->peak);
    else if (const auto* song = std::get_if<synth::Song>(&job.recipe))
        job.samples = synth::ToClipSamples(synth::RenderSong(*song), song->peak);
}

// Renders every job, on as many threads as the machine has cores: each recipe is a pure
// function of itself, so the clips are the same however the work is shared. Songs are the
// longest, so they go first.
void RenderAll(std::vector<Job>& jobs) {
    std::vector<Job*> order;
    // These pointers lead into `jobs`, so the vector must not grow or move until rendering ends.
    for (Job& job : jobs)
        if (!job.done) order.push_back(&job);
    std::stable_partition(order.begin(), order.end(), [](const Job* j) { return std::holds_alternative<synth::Song>(j->recipe); });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment gives each index to one thread. With 3 jobs and 2 threads, indices
        // 0 to 2 are rendered, and drawing 3 or 4 ends a thread.
        for (std::size_t i = next++; i < order.size(); i = next++) Render(*order[i]);
    };
    // hardware_concurrency may return 0, hence the minimum of 1. With nothing to render the result
    // is 0: no helpers start, and the call to `work` below returns at once.
    const std::size_t threads = std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), order.size());
    // A jthread joins when destroyed, so the function returns after the last job is finished.
    // Declared last, the helpers are joined before the `order`, `next` and `work` they use go
    // away.
    std::vector<std::jthread> helpers;
    for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
    work();
}

} // namespace

std::string SoundLibrary::LoadFolder(const fs::path& folder) {
    Clear();
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json" && entry.path().filename() != kSlotFile) files.push_back(entry.path());
    if (ec || files.empty()) return fmt::format("{}: holds no sound recipes", folder.string());
    // Directory order is unspecified. Sorting makes the first fault, and the file blamed for a
    // duplicate name, the same on every run.
    std::sort(files.begin(), files.end());

    std::string error;
    Origins origins;
    auto fail = [this](std::string message) {
        Clear();
        return message;
    };
    // Read every recipe first (stopping at the first bad one), render them all at once, then
    // report the first fault in file order: a silent recipe before the bad one, else the bad one.
    std::vector<Job> jobs;
    // Returning from this lambda ends the reading but keeps the jobs gathered so far, so they can
    // still be checked for silence before its message is reported.
    std::string readError = [&]() -> std::string {
        for (const fs::path& path : files) {
            const std::string file = path.filename().string();
            std::optional<json> node = ReadJson(path, error);
            if (!node) return error;
            for (const auto& [group, recipes] : node->items()) {
                if (group != "effects" && group != "songs")
                    return fmt::format("{}: {} is not a known field (effects, songs)", file, group);
                if (!recipes.is_object()) return fmt::format("{}: {} must be an object", file, group);
                for (const auto& [name, recipe] : recipes.items()) {
                    if (error = CheckName(file, group, name, origins); !error.empty()) return error;
                    Job job;
                    job.name = name, job.context = fmt::format("{}: {}.{}", file, group, name);
                    if (group == "effects") {
                        std::optional<synth::Effect> effect = synth::ParseEffect(recipe, job.context, error);
                        if (!effect) return error;
                        job.recipe = std::move(*effect);
                    } else {
                        std::optional<synth::Song> song = synth::ParseSong(recipe, job.context, error);
                        if (!song) return error;
                        job.recipe = std::move(*song);
                    }
                    if (silent_) {
                        // The samples are zeros, but as many as the recipe calls for, so clip
                        // lengths stay right without rendering. `done` also keeps these zeros out
                        // of the cache.
                        job.samples.resize(std::visit([](const auto& r) { return synth::SampleCount(r); }, job.recipe));
                        job.done = true;
                        jobs.push_back(std::move(job));
                        continue;
                    }
                    // The key comes from the parsed recipe dumped again, so new spacing in the
                    // file does not cause a new render.
                    job.key = clip_cache::KeyOf(recipe.dump());
                    // A miss leaves `done` false, which marks the job for rendering and then for
                    // storing.
                    if (cacheFolder_)
                        if (auto samples = clip_cache::Load(*cacheFolder_, job.key))
                            job.samples = std::move(*samples), job.done = true;
                    jobs.push_back(std::move(job));
                }
            }
        }
        return {};
    }();
    RenderAll(jobs);
    for (Job& job : jobs) {
        if (job.samples.empty()) return fail(job.context + " renders silence");
        // Storing must come before the next line, which moves the samples into the clip.
        if (cacheFolder_ && !job.done) clip_cache::Store(*cacheFolder_, job.key, job.samples);
        clips_.emplace(job.name, std::make_unique<AudioClip>(job.name, std::move(job.samples), audio::kSampleRate));
    }
    if (!readError.empty()) return fail(readError);

    const fs::path slotPath = folder / kSlotFile;
    const std::optional<json> slots = ReadJson(slotPath, error);
    if (!slots) return fail(error);
    std::map<std::string, std::string, std::less<>> slotGroupOf;
    for (const auto& [group, table] : slots->items()) {
        if (!table.is_object()) return fail(fmt::format("{}: {} must be an object", kSlotFile, group));
        SlotTable& into = slotGroups_[group];
        for (const auto& [slot, sound] : table.items()) {
            const std::string where = fmt::format("{}: {}.{}", kSlotFile, group, slot);
            if (!sound.is_string()) return fail(where + " must be a sound name");
            // The clips are already in place by now, so a slot can be checked against them.
            if (!Find(sound.get<std::string>()))
                return fail(fmt::format("{} names no sound '{}'", where, sound.get<std::string>()));
            // ForSlot searches by slot name alone, so a slot may appear in one group only. If
            // "jump" stood in two groups, the second would be reported here with the name of the
            // first.
            if (const auto [at, fresh] = slotGroupOf.emplace(slot, group); !fresh)
                return fail(fmt::format("{} is already a slot of {}", where, at->second));
            into.emplace(slot, sound.get<std::string>());
        }
    }
    return {};
}

AudioClip* SoundLibrary::Find(std::string_view name) const {
    const auto found = clips_.find(name);
    return found == clips_.end() ? nullptr : found->second.get();
}

AudioClip* SoundLibrary::ForSlot(std::string_view slot) const {
    for (const auto& [group, table] : slotGroups_)
        if (const auto found = table.find(slot); found != table.end()) return Find(found->second);
    return nullptr;
}

void SoundLibrary::Clear() {
    // Destroying a clip also stops the voices playing it, but a pointer to it held elsewhere is
    // left dangling.
    clips_.clear();
    slotGroups_.clear();
}

SoundLibrary& Sounds() {
    static SoundLibrary library;
    return library;
}

namespace {

void CheckSoundName(Params& p, std::string_view key, const std::string& name) {
    // An empty name means no sound and passes. An earlier failure in `p` skips the check, so the
    // first message is kept.
    if (p.ok() && !name.empty() && !Sounds().Find(name) && content::NamesCheckedAgainstLibraries())
        p.Fail(key, fmt::format("names no sound '{}'", name));
}

} // namespace

void ReadClip(Params& p, std::string_view key, AudioClip*& out) {
    // A missing key leaves `out` as it was, while an empty name clears it. An unknown name fails
    // here even when the name checks are switched off, since there is no clip to point to.
    if (!p.Has(key)) return;
    std::string name;
    p.Read(key, name);
    if (!p.ok()) return;
    if (name.empty()) {
        out = nullptr;
        return;
    }
    AudioClip* clip = Sounds().Find(name);
    if (!clip) return p.Fail(key, fmt::format("names no sound '{}'", name));
    out = clip;
}

void ReadSoundName(Params& p, std::string_view key, std::string& out) {
    p.ReadOptional(key, out);
    // This checks what `out` holds after the read, whether or not the key was present.
    CheckSoundName(p, key, out);
}

void ReadSoundNames(Params& p, std::string_view key, std::vector<std::string>& out) {
    p.ReadOptional(key, out);
    for (const std::string& name : out) CheckSoundName(p, key, name);
}

} // namespace engine
