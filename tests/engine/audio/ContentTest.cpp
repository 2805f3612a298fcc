// The game's sounds as content/sounds describes them: every recipe builds, every sound slot
// of the game has a clip, effects are clean one-shots and the music loops without a seam.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <type_traits>

#include "AudioFixture.h"
#include "support/TempPath.h"
#include "core/ModulesFieldsSlots.h"
#include "core/ModulesTypes.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/ObjectTemplate.h"

namespace {

namespace fs = std::filesystem;
using audiotest::MixerTest;
using engine::SoundLibrary;

const fs::path kSounds = fs::path(SKYLINE_CONTENT_DIR) / "sounds";
constexpr const char* kMusicSlots[] = {"audioBackgrond", "audioRoadBonus"};

// The game state's sound slots, as its field list declares them.
std::set<std::string> GameStateClipSlots() {
    std::set<std::string> names;
#define COLLECT_CLIP_SLOT(type, name, initial) \
    if (std::is_same_v<type, ClipSlot>) names.insert(#name);
    MODULES_SLOT_FIELDS(COLLECT_CLIP_SLOT)
#undef COLLECT_CLIP_SLOT
    return names;
}

const SoundLibrary& Library() {
    static SoundLibrary library;
    static const std::string error = library.LoadFolder(kSounds);
    EXPECT_EQ(error, "");
    return library;
}

bool IsMusic(const engine::AudioClip& clip) {
    return std::any_of(std::begin(kMusicSlots), std::end(kMusicSlots),
                       [&](const char* slot) { return Library().ForSlot(slot) == &clip; });
}

TEST(SoundContent, EverySlotOfTheGameHasAClipAndEveryClipASlot) {
    const SoundLibrary& library = Library();
    ASSERT_TRUE(library.slotGroups().count("gameState"));
    std::set<std::string> tabled;
    for (const auto& [slot, sound] : library.slotGroups().at("gameState")) tabled.insert(slot);
    EXPECT_EQ(tabled, GameStateClipSlots());

    std::set<std::string> used;
    for (const auto& [group, table] : library.slotGroups())
        for (const auto& [slot, sound] : table) {
            EXPECT_NE(library.ForSlot(slot), nullptr) << group << "." << slot;
            used.insert(sound);
        }
    for (const auto& [name, clip] : library.clips()) EXPECT_TRUE(used.count(name)) << name << " fills no slot";
}

TEST(SoundContent, EffectsAreShortCleanOneShots) {
    for (const auto& [name, clip] : Library().clips()) {
        if (IsMusic(*clip)) continue;
        SCOPED_TRACE(name);
        const auto& s = clip->samples();
        EXPECT_GE(clip->length(), 0.03f);
        EXPECT_LE(clip->length(), 1.5f);
        // Starting and ending near silence: no click when a sound starts or stops.
        EXPECT_LT(std::abs(s.front()), 328);
        EXPECT_LT(std::abs(s.back()), 328);
        const int loudest = std::abs(*std::max_element(s.begin(), s.end(), [](auto a, auto b) {
            return std::abs(a) < std::abs(b);
        }));
        EXPECT_GT(loudest, 0.3 * 32767);
    }
}

// A replay's silent sounds last exactly as long as the rendered ones (a source that is still
// playing is busy, so a length off by one sample could change a run), effects and songs alike.
TEST(SoundContent, SilentClipsLastAsLongAsTheRenderedOnes) {
    SoundLibrary silent;
    silent.SetSilent(true);
    ASSERT_EQ(silent.LoadFolder(kSounds), "");
    ASSERT_EQ(silent.clips().size(), Library().clips().size());
    for (const auto& [name, clip] : Library().clips()) {
        SCOPED_TRACE(name);
        const engine::AudioClip* quiet = silent.Find(name);
        ASSERT_NE(quiet, nullptr);
        EXPECT_EQ(quiet->samples().size(), clip->samples().size());
        EXPECT_TRUE(std::all_of(quiet->samples().begin(), quiet->samples().end(), [](auto s) { return s == 0; }));
    }
    EXPECT_TRUE(std::any_of(Library().clips().begin(), Library().clips().end(),
                            [](const auto& entry) { return IsMusic(*entry.second); }));
}

// Music is heard through the loop point: played as the game plays it (a looping source in
// the music category) and mixed across the seam.
TEST_F(MixerTest, TheMusicLoopsWithoutASeam) {
    // A loop point is a seam when it stands out from the music around it: a step between two
    // samples more than 25% above the steepest step in the 10 ms either side, or a step above
    // 0.05 (5% of full scale) however rough the music is there. Silence is any run quieter
    // than 0.001 (-60 dB).
    constexpr float kSilence = 0.001f, kLargestSeamStep = 0.05f, kSeamOverNeighbours = 1.25f;
    constexpr std::size_t kLongestSilence = 220;  // 5 ms
    constexpr std::size_t kNeighbourhood = 441;  // 10 ms
    for (const char* slot : kMusicSlots) {
        SCOPED_TRACE(slot);
        engine::AudioClip* music = Library().ForSlot(slot);
        ASSERT_NE(music, nullptr);
        engine::AudioSource* source = Source(music, 1, true);
        source->category = engine::AudioCategory::Music;
        source->Play();
        const std::vector<float> mix = Mix(music->length() + 0.5);
        const std::size_t seam = music->samples().size();
        ASSERT_GT(mix.size(), seam + kNeighbourhood);
        EXPECT_TRUE(source->isPlaying());

        std::size_t silence = 0, longest = 0;
        for (float x : mix) longest = std::max(longest, silence = std::fabs(x) < kSilence ? silence + 1 : 0);
        EXPECT_LE(longest, kLongestSilence);

        float neighbours = 0;
        for (std::size_t i = seam - kNeighbourhood; i < seam + kNeighbourhood; ++i)
            if (i != seam) neighbours = std::max(neighbours, std::fabs(mix[i] - mix[i - 1]));
        const float step = std::fabs(mix[seam] - mix[seam - 1]);
        EXPECT_LE(step, kLargestSeamStep);
        EXPECT_LE(step, neighbours * kSeamOverNeighbours);
        // The second pass is the first again, sample for sample.
        EXPECT_NEAR(mix[seam + 100], mix[100], 1e-6f);
        source->Stop();
    }
}

// A recipe folder for the checks below; each case writes its own broken file into it.
class RecipeFolder : public ::testing::Test {
protected:
    RecipeFolder() { Reset(); }
    ~RecipeFolder() override { fs::remove_all(folder); }
    // One good recipe file and its slot table, nothing else.
    void Reset() {
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write("tones.json", R"({"effects": {"beep": {"layers": [{"wave": "sine", "freq": 440, "envelope": {"hold": 0.1}}]}}})");
        Write("slots.json", R"({"gameState": {"audioButton": "beep"}})");
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    const fs::path folder = testsupport::UniqueTempPath("skyline-sound-recipes");
    SoundLibrary library;
};

TEST_F(RecipeFolder, AGoodFolderFillsTheLibrary) {
    ASSERT_EQ(library.LoadFolder(folder), "");
    ASSERT_NE(library.Find("beep"), nullptr);
    EXPECT_EQ(library.ForSlot("audioButton"), library.Find("beep"));
    EXPECT_EQ(library.ForSlot("audioNothing"), nullptr);
    EXPECT_NEAR(library.Find("beep")->length(), 0.1f, 1e-4f);
}

// The clip cache gives back exactly what rendering gives; a damaged or truncated file, or one
// of another format, is rendered again and replaced.
TEST_F(RecipeFolder, CachedClipsAreTheRenderedOnesAndDamageRendersAgain) {
    const testsupport::TempFolder cache("skyline-clip-cache");
    ASSERT_EQ(library.LoadFolder(folder), "");
    const std::vector<std::int16_t> rendered = library.Find("beep")->samples();

    library.SetCacheFolder(cache.path());
    ASSERT_EQ(library.LoadFolder(folder), "");  // renders and stores
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(cache.path())) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u);
    const auto size = fs::file_size(files[0]);

    const std::function<void(const fs::path&)> damages[] = {
        [](const fs::path&) {},  // intact: read back
        [](const fs::path& f) { std::fstream(f, std::ios::in | std::ios::out | std::ios::binary).seekp(40).put('\x7f'); },
        [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) - 3); },
        [](const fs::path& f) { std::fstream(f, std::ios::in | std::ios::out | std::ios::binary).seekp(0).put('X'); },
        [](const fs::path& f) { std::ofstream(f, std::ios::binary | std::ios::trunc); },
    };
    for (std::size_t i = 0; i < std::size(damages); ++i) {
        SCOPED_TRACE(i);
        damages[i](files[0]);
        ASSERT_EQ(library.LoadFolder(folder), "");
        EXPECT_EQ(library.Find("beep")->samples(), rendered);
        EXPECT_EQ(fs::file_size(files[0]), size);  // stored whole again
    }
    // Another recipe is another file; the old one stays.
    Write("tones.json", R"({"effects": {"beep": {"layers": [{"wave": "sine", "freq": 660, "envelope": {"hold": 0.1}}]}}})");
    ASSERT_EQ(library.LoadFolder(folder), "");
    EXPECT_NE(library.Find("beep")->samples(), rendered);
    EXPECT_EQ(std::distance(fs::directory_iterator(cache.path()), fs::directory_iterator{}), 2);
}

TEST_F(RecipeFolder, TemplatesNameTheGamesSounds) {
    engine::RegisterAudioComponents();
    ASSERT_EQ(engine::Sounds().LoadFolder(folder), "");
    engine::TemplateLibrary templates;
    ASSERT_EQ(templates.Add(nlohmann::json::parse(R"({"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "beep", "pitch": 0.8, "loop": true, "music": true}]})"), "speaker.json"), "");
    EXPECT_EQ(templates.Add(nlohmann::json::parse(R"({"name": "Mute", "components": [
        {"type": "AudioSource", "clip": "boop"}]})"), "mute.json"),
              "mute.json: Mute.AudioSource.clip names no sound 'boop'");

    engine::Scene scene;
    auto* source = scene.Instantiate(*templates.Find("Speaker"))->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->clip, engine::Sounds().Find("beep"));
    EXPECT_FLOAT_EQ(source->pitch, 0.8f);
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->category, engine::AudioCategory::Music);
    engine::Sounds().Clear();
}

TEST_F(RecipeFolder, ABadFileStopsLoadingWithOneLineNamingFileAndField) {
    struct Case {
        const char* file;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"broken.json", "{\"effects\": {", "broken.json: is not valid JSON"},
        {"broken.json", "[1, 2]", "broken.json: is not a valid recipe file (the top level must be an object)"},
        {"broken.json", R"({"sounds": {}})", "broken.json: sounds is not a known field (effects, songs)"},
        {"broken.json", R"({"effects": {"Beep!": {}}})", "broken.json: effects.Beep! must be a name of a-z, 0-9 and _"},
        {"broken.json", R"({"effects": {"bad": {"layers": [{"wave": "sine", "freq": 0, "envelope": {"hold": 1}}]}}})",
         "broken.json: effects.bad.layers[0].freq must be above 0 and at most 100000"},
        {"zz.json", R"({"effects": {"beep": {"layers": [{"wave": "sine", "freq": 9, "envelope": {"hold": 1}}]}}})",
         "zz.json: effects.beep is already defined in tones.json"},
        {"slots.json", R"({"gameState": {"audioButton": "boop"}})", "slots.json: gameState.audioButton names no sound 'boop'"},
        {"slots.json", R"({"gameState": {"audioButton": "beep"}, "objects": {"audioButton": "beep"}})",
         "slots.json: objects.audioButton is already a slot of gameState"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Reset();
        Write(c.file, c.text);
        const std::string error = library.LoadFolder(folder);
        EXPECT_THAT(error, ::testing::HasSubstr(c.message));
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_TRUE(library.clips().empty());  // nothing half-built
    }
    fs::remove(folder / "slots.json");
    EXPECT_THAT(library.LoadFolder(folder), ::testing::EndsWith("slots.json: is missing"));
}

} // namespace
