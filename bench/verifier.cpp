// What verifying a run costs: the processor time of one `skyline-sprint --verify` replay (per
// record and per minute of play), so verified runs per second per core; and the same records
// through a score server's queue and its one verifier, end to end.
//   bench_verifier [--records N] [--play-seconds S]
// The record is the last run a human-like autopilot (seed 5) finished within S seconds.
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>

#include "flow/RunRecordText.h"
#include "server/score/ScoreServerProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The game is looked for in the folder of the score server's executable, a path fixed when this
// benchmark is built, so both programs must be built into the same folder.
const fs::path kBin = fs::path(SKYLINE_SCORE_SERVER).parent_path();

// User plus system time of child processes that have ended and been waited for. The total runs
// from the start of this process, so a caller takes the difference of two readings.
double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// std::system returns a wait status, not an exit code, so both checks are needed: a shell that
// could not be started or died by a signal counts as failure too. The shell is also what makes the
// redirections in the commands work.
bool Run(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& file) {
    std::ostringstream text;
    text << std::ifstream(file, std::ios::binary).rdbuf();
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    int records = 20;
    double playSeconds = 107.6;
    // Flags are read in pairs: an unknown flag is skipped together with its value, and a last flag
    // without a value is ignored.
    for (int i = 1; i + 1 < argc; i += 2) {
        // At least one, because the figures below are divided by it; text that is not a number
        // also ends up as 1.
        if (std::strcmp(argv[i], "--records") == 0) records = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--play-seconds") == 0) playSeconds = std::atof(argv[i + 1]);
    }
    const fs::path folder = fs::temp_directory_path() / fmt::format("bench-verifier-{}", ::getpid());
    fs::create_directories(folder);
    const std::string game = (kBin / "skyline-sprint").string();
    const fs::path file = folder / "run.record";
    if (!Run(fmt::format("{} --headless --accept-privacy --autopilot --autopilot-reaction 0.6 --autopilot-slip 0.6 "
                         "--seed 5 --seconds {} --data-dir {} --record {} > /dev/null 2>&1",
                         game, playSeconds, (folder / "data").string(), file.string()))) {
        std::fprintf(stderr, "the game did not make a record\n");
        return 1;
    }
    const std::string packed = ReadFile(file);
    std::string error;
    const auto record = run_record::Unpack(packed, error);
    if (!record) {
        std::fprintf(stderr, "no record: %s\n", error.c_str());
        return 1;
    }
    // 60 frames make a second of play: 6456 frames are 107.6 s, or about 1.79 minutes.
    const double minutes = static_cast<double>(record->frames) / 60.0 / 60.0;
    std::printf("record: %zu bytes, %.1f s of play, score %d\n", packed.size(), minutes * 60, record->score);

    // Replays one after another: their processor time, all of it (start-up, content, replay).
    const double cpuBefore = ChildCpuSeconds();
    const auto wallBefore = Clock::now();
    for (int i = 0; i < records; ++i)
        if (!Run(fmt::format("{} --verify {} > {} 2>/dev/null", game, file.string(), (folder / "out.json").string()))) {
            std::fprintf(stderr, "a replay failed\n");
            return 1;
        }
    // The game that made the record is in the children's total as well; subtracting the earlier
    // reading leaves the replays alone.
    const double cpu = (ChildCpuSeconds() - cpuBefore) / records;
    const double wall = std::chrono::duration<double>(Clock::now() - wallBefore).count() / records;
    std::printf("--verify: %.3f s CPU and %.3f s wall per record, %.3f s CPU per minute of play; "
                "%.2f verified runs per second per core\n",
                cpu, wall, cpu / minutes, 1.0 / cpu);

    // The same records through the queue of a score server and its one verifier.
    score::ScoreServerProcess server({"--db", (folder / "scores.db").string(), "--videos", (folder / "videos").string(),
                                      "--post-limit", "0", "--address-limit", "0", "--game", game},
                                     (folder / "server.log").string());
    httplib::Client client("127.0.0.1", server.Port());
    // Started before the first post, so the figure includes the uploads, during which verifying
    // may already be under way.
    const auto queued = Clock::now();
    for (int i = 0; i < records; ++i) {
        const std::string path = fmt::format("/PostRunRecord.php?idUser=bench-{}&score={}", i, record->score);
        const auto reply = client.Post(path.c_str(), packed, "application/octet-stream");
        if (!reply || reply->status != 200) {
            std::fprintf(stderr, "a record was not queued\n");
            return 1;
        }
    }
    // Relies on the server numbering records from 1 in its new database and finishing the highest
    // number last. The closing word keeps record 2 from matching record 20.
    const std::string last = fmt::format("run record {} verified", records);
    while (server.Log().find(last) == std::string::npos) {
        // With 20 records the limit is 660 s, counted from the first post.
        if (Clock::now() - queued > std::chrono::seconds(60 + records * 30)) {
            std::fprintf(stderr, "the queue did not drain\n");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const double through = std::chrono::duration<double>(Clock::now() - queued).count();
    std::printf("queue: %d records verified in %.2f s by one verifier, %.2f per second\n", records, through,
                records / through);
    // Stopped before the folder goes, since its database, videos and log are in there.
    server.Stop();
    fs::remove_all(folder);
    return 0;
}
