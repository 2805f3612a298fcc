// The game binary as a tool sees it: flags, reports, bad input scripts and a broken store.
// Every run accepts the privacy notice for the player, so it goes on into the game, which it
// reaches after the loading screen (about 3.5 s).
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/store/FolderLock.h"

namespace {

namespace fs = std::filesystem;

// The default of -1 stays when the pipe cannot be opened, so a run that never started cannot pass
// for one that ended with status 0, 2 or 3.
struct GameRun {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// The arguments go through a shell unquoted, so a caller may write '' to pass an empty argument,
// and a path with a space would be split. The 2>&1 is needed because popen captures stdout only.
GameRun RunGame(const std::string& arguments) {
    const std::string command = std::string(SKYLINE_BIN_DIR) + "/skyline-sprint --headless --accept-privacy " + arguments + " 2>&1";
    GameRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    // A line longer than 4095 characters arrives in several pieces. Since each piece is appended
    // as it comes, the output is still whole.
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int status = pclose(pipe);
    // WEXITSTATUS has a meaning only after a normal exit. An end by signal becomes -1, which fails
    // the tests that name a status but satisfies those that ask only for non-zero; these also look
    // for a message.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Each test gets a new folder of its own, so no saved game or consent carries over from one test
// to the next. The destructor clears it even when an ASSERT leaves the test early.
class HeadlessRun : public ::testing::Test {
protected:
    HeadlessRun() {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/skyline-app-XXXXXX";
        folder = mkdtemp(pattern);
    }
    ~HeadlessRun() override { fs::remove_all(folder); }
    std::string Write(const std::string& name, const std::string& text) {
        const fs::path file = folder / name;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a game is started on it.
        std::ofstream(file) << text;
        return file.string();
    }
    fs::path folder;
};

TEST_F(HeadlessRun, WritesAReportWithTheRunsCounts) {
    const std::string report = (folder / "report.json").string();
    // Five seconds outlast the loading screen, which is why the status below is the menu. They
    // give 300 frames at 60 a second and 250 steps at 50 a second.
    const GameRun run = RunGame("--seconds 5 --seed 3 --data-dir " + (folder / "data").string() + " --report " + report);
    // This must be an ASSERT: without a report, the parse below would throw and hide the game's
    // own output.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(report);
    const auto json = nlohmann::json::parse(in);
    EXPECT_EQ(json["frames"], 300);
    EXPECT_EQ(json["steps"], 250);
    EXPECT_EQ(json["seconds"], 5.0);
    EXPECT_EQ(json["status"], "menu");
    EXPECT_TRUE(json.contains("wall_ms"));
    EXPECT_TRUE(json.contains("scene_hash"));
}

TEST_F(HeadlessRun, AMalformedInputScriptStopsWithTheLineNamed) {
    const std::string script = Write("bad.input", "# fine\nmenu+0.5 tap 240 400\nplay+1 swipe diagonal\n");
    const GameRun run = RunGame("--seconds 1 --data-dir " + (folder / "data").string() + " --input " + script);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("line 3: unknown swipe direction 'diagonal'"), std::string::npos) << run.output;
}

TEST_F(HeadlessRun, AStoreThatIsNotADatabaseIsKeptAsideAndTheGameStartsFresh) {
    // An ofstream creates no folders, so the data folder has to exist before the false store is
    // put in it.
    fs::create_directories(folder / "data");
    const std::string garbage = "this is not a database, but it is somebody's file\n";
    std::ofstream(folder / "data" / "save.db") << garbage;
    const std::string report = (folder / "report.json").string();
    const GameRun run = RunGame("--seconds 5 --data-dir " + (folder / "data").string() + " --report " + report);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("moved it aside"), std::string::npos) << run.output;
    std::ifstream aside(folder / "data" / "save.db.corrupt-1");
    std::stringstream kept;
    kept << aside.rdbuf();
    // The file set aside must hold the same text as before, so nothing of the player's is lost by
    // the fresh start.
    EXPECT_EQ(kept.str(), garbage);
    std::ifstream in(report);
    EXPECT_EQ(nlohmann::json::parse(in)["status"], "menu");
}

} // namespace

// ---- what a hostile tester tries: bad flags, unwritable outputs, a second copy, bad content ----

namespace {

TEST_F(HeadlessRun, FlagsOutOfTheirRangeAreRefusedByName) {
    const std::string data = " --data-dir " + (folder / "data").string();
    struct Case {
        std::string arguments, message;
    };
    // Each value reads as a number or nearly so, yet must be refused: nan is no duration, 1e308 is
    // finite but far too long, 1e-9 is positive but too short, and the 21-digit seed exceeds the
    // largest 64-bit value, 18446744073709551615.
    for (const Case& c : {Case{"--seconds nan" + data, "--seconds: must be a number"},
                          Case{"--seconds 1e308" + data, "--seconds: must be a number"},
                          Case{"--seconds 1e-9" + data, "--seconds: must be a number"},
                          Case{"--seed -1" + data, "--seed: must be a whole number"},
                          Case{"--seed 123456789012345678901" + data, "--seed: must be a whole number"},
                          Case{"--data-dir ''", "--data-dir: must not be empty"}}) {
        const GameRun run = RunGame(c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << "\n" << run.output;
    }
}

TEST_F(HeadlessRun, AReportOrTraceThatCannotBeWrittenFailsTheRunNamingTheFile) {
    for (const std::string& flag : {"--report", "--trace"}) {
        // On Linux /dev/full opens normally and fails each write with "no space left", so the run
        // passes this test only if it checks the writing and not just the opening.
        const GameRun run = RunGame("--seconds 1 --data-dir " + (folder / "data").string() + " " + flag + " /dev/full");
        EXPECT_EQ(run.exitCode, 2) << flag;
        EXPECT_NE(run.output.find("/dev/full cannot be written"), std::string::npos) << run.output;
    }
}

TEST_F(HeadlessRun, ASecondCopyOnTheSameDataFolderSaysSoAndLeavesItAlone) {
    bool taken = false;
    std::string why;
    // The test process itself plays the first copy, so `first` has to stay in scope until the game
    // has run.
    const auto first = engine::FolderLock::Take(folder / "data", taken, why);  // the first copy
    ASSERT_TRUE(first) << why;
    const GameRun run = RunGame("--seconds 1 --data-dir " + (folder / "data").string());
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_NE(run.output.find("the game is already running with the data folder"), std::string::npos) << run.output;
    // No store file may appear, which shows that the second copy stopped before it created one.
    EXPECT_FALSE(fs::exists(folder / "data" / "save.db"));
}

// A copy of the game's content with one file changed; the game must stop at start-up with one
// error line that names the file and what is wrong, and exit status 2.
class BadContent : public HeadlessRun {
protected:
    // The base constructor has already made the folder. Tests edit this copy, so the shipped
    // content stays as it is.
    BadContent() { fs::copy(SKYLINE_CONTENT_DIR, folder / "content", fs::copy_options::recursive); }
    nlohmann::json Read(const std::string& file) { return nlohmann::json::parse(std::ifstream(folder / "content" / file)); }
    // This hides the base class's Write: the path is relative to the content copy, the old file is
    // replaced whole, and no path is returned.
    void Write(const std::string& file, const std::string& text) { std::ofstream(folder / "content" / file) << text; }
    // The file name is matched as a part of the error line, so "pieces.json" will do for
    // "track/pieces.json". The second text is sought in the whole output.
    void Expect(const std::string& file, const std::string& what) {
        const GameRun run = RunGame("--seconds 1 --data-dir " + (folder / "data").string() + " --content-dir " +
                                    (folder / "content").string());
        EXPECT_EQ(run.exitCode, 2) << run.output;
        std::size_t errors = 0;
        std::string line;
        for (std::istringstream in(run.output); std::getline(in, line);)
            if (line.find("[error]") != std::string::npos) {
                ++errors;
                EXPECT_NE(line.find(file), std::string::npos) << line;
            }
        // Zero would mean a silent stop, and two or more that one fault set off further errors.
        EXPECT_EQ(errors, 1u) << run.output;
        EXPECT_NE(run.output.find(what), std::string::npos) << run.output;
    }
};

TEST_F(BadContent, TwoHeroesOfOneNameAreAnError) {
    nlohmann::json characters = Read("characters/characters.json");
    // The copy goes to the end of the list, so its index equals the number of shipped heroes. The
    // message below expects heroes[7], which holds while the file has seven; adding a hero means
    // changing it.
    characters["heroes"].push_back(characters["heroes"][0]);
    Write("characters/characters.json", characters.dump());
    Expect("characters.json", "heroes[7]: a template named 'Hero001' is described twice");
}

TEST_F(BadContent, NestingTooDeepIsRefusedBeforeAnyReaderRecursesIntoIt) {
    std::string page = R"({"name": "Gate", "children": [)";
    // Each round opens an object and an array, so the page nests 22002 levels deep with the outer
    // pair. The closing loop balances them, so the JSON is well formed and depth alone is the
    // reason to refuse it.
    for (int i = 0; i < 11000; ++i) page += R"({"name": "x", "children": [)";
    for (int i = 0; i < 11000; ++i) page += "]}";
    page += "]}";
    Write("ui/gate.json", page);
    Expect("ui/gate.json", "nests deeper than 64 levels");
    // The page is restored first, because Expect allows one error line and it must name the second
    // file.
    fs::copy_file(fs::path(SKYLINE_CONTENT_DIR) / "ui" / "gate.json", folder / "content" / "ui" / "gate.json",
                  fs::copy_options::overwrite_existing);
    Write("looks/scenes.json", std::string(100000, '[') + std::string(100000, ']'));
    Expect("looks/scenes.json", "nests deeper than 64 levels");
}

TEST_F(BadContent, AFieldOfTheWrongTypeNamesItsPath) {
    nlohmann::json pieces = Read("track/pieces.json");
    pieces[0]["components"][0]["type"] = 5;
    Write("track/pieces.json", pieces.dump());
    // Only the end of the path is checked, so the test does not depend on how the piece itself is
    // named.
    Expect("pieces.json", "/components/0/type");
}

TEST_F(BadContent, TheTablesStopStartUpWithTheirMessageInsteadOfAborting) {
    // The text is written by hand because 1e400 is beyond a double, whose largest value is about
    // 1.8e308, and so could not be put in through a json object.
    Write("tuning.json", R"({"track": {"speed": 1e400}})");
    Expect("tuning.json", "number overflow");
    fs::copy_file(fs::path(SKYLINE_CONTENT_DIR) / "tuning.json", folder / "content" / "tuning.json",
                  fs::copy_options::overwrite_existing);
    Write("languages/languages.json", R"({"languages": 3})");
    Expect("languages.json", "languages");
}

TEST_F(BadContent, APowerUpDurationMissingUnknownOrBackwardsIsNamed) {
    struct Case {
        const char* key;
        nlohmann::json range;  // null: the key is taken out
        const char* message;
    };
    const Case cases[] = {
        {"timeUseMagnet", nullptr, "powerups.durations.timeUseMagnet is missing"},
        {"timeUseMagnt", {5, 10}, "powerups.durations.timeUseMagnt is not a known field"},
        {"timeUseSkis", {12, 10}, "powerups.durations.timeUseSkis is not a range"},
        {"timeUsePower", "5", "powerups.durations.timeUsePower has the wrong type"},
    };
    // Each case starts again from this untouched copy, so one case's edit cannot cause the next
    // one's error.
    const nlohmann::json original = Read("tuning.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        nlohmann::json tuning = original;
        // Storing null would leave the key present with a wrong type; only erasing it tests a
        // missing key.
        if (c.range.is_null()) tuning["powerups"]["durations"].erase(c.key);
        else tuning["powerups"]["durations"][c.key] = c.range;
        Write("tuning.json", tuning.dump());
        Expect("tuning.json", c.message);
    }
}

TEST_F(BadContent, AModelFigureOrSoundThatNoLibraryHoldsIsNamedAtLoad) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    };
    // Each `from` must match the shipped text exactly, spacing included, and its first occurrence
    // is the one changed. Most carry the key as well, to reach the intended field.
    const Case cases[] = {
        {"track/pieces.json", R"("mesh": "barrier_low")", R"("mesh": "barrier_lw")", "names no model 'barrier_lw'"},
        {"track/pieces.json", R"("audioHorn": "horn")", R"("audioHorn": "hron")", "audioHorn names no sound 'hron'"},
        {"characters/characters.json", R"("figure": "hero_stella")", R"("figure": "hero_stela")", "names no model 'hero_stela'"},
        {"characters/characters.json", R"("mesh": "chaser")", R"("mesh": "chasr")", "names no model 'chasr'"},
        {"characters/characters.json", R"("spareMesh": "board_001")", R"("spareMesh": "board_01")", "spareMesh names no model 'board_01'"},
        {"ui/highscore.json", R"("ground_segment")", R"("ground_segmnt")", "names no model 'ground_segmnt'"},
        {"characters/characters.json", R"("audio": "hero_001")", R"("audio": "hero_01")", "heroes[0].audio names no sound"},
    };
    for (const Case& c : cases) {
        // The checks fail inside Expect, whose lines are the same for all cases; the trace tells
        // which one it was.
        SCOPED_TRACE(c.to);
        const fs::path shipped = fs::path(SKYLINE_CONTENT_DIR) / c.file;
        std::ifstream in(shipped);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const std::size_t at = text.find(c.from);
        // If the content is renamed or reformatted, the test stops here instead of running the
        // game on an unchanged file.
        ASSERT_NE(at, std::string::npos);
        Write(c.file, text.replace(at, std::string_view(c.from).size(), c.to));
        Expect(c.file, c.message);
        // Several cases share a file and others do not, so each puts its file back to leave one
        // fault at a time.
        fs::copy_file(shipped, folder / "content" / c.file, fs::copy_options::overwrite_existing);
    }
}

TEST_F(BadContent, AMissingFileIsNamed) {
    fs::remove(folder / "content" / "figures" / "heroes.json");
    Expect("figures/heroes.json", "is missing");
}

} // namespace
