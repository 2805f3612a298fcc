#include "app/RunVerifier.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <system_error>

#include <fmt/format.h>

#include "engine/audio/SoundLibrary.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "flow/RunRecord.h"

namespace app {
namespace {

// At most one byte past the bound is read: a bigger file is refused without reading it all.
std::optional<std::string> ReadBounded(const std::filesystem::path& file, std::size_t bound, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::string bytes(bound + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > bound) {
        error = fmt::format("{}: larger than {} bytes", file.string(), bound);
        return std::nullopt;
    }
    return bytes;
}

// A fresh folder for the replay's saved data, gone when the replay is.
struct ScratchFolder {
    std::filesystem::path path;
    ScratchFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "skyline-verify-XXXXXX").string();
        if (mkdtemp(name.data())) path = name;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// The record in `file`, checked to be of this game's version.
std::optional<run_record::Record> ReadRecord(const std::filesystem::path& file, std::string& error) {
    std::optional<run_record::Record> record;
    if (const std::optional<std::string> packed = ReadBounded(file, run_record::kMaxPackedBytes, error))
        record = run_record::Unpack(*packed, error);
    if (record && record->version != run_record::GameVersion()) {
        error = fmt::format("{}: a record of version {}, this game is {}", file.string(), record->version,
                            run_record::GameVersion());
        record.reset();
    }
    return record;
}

// What every replay has in common: headless, the privacy notice accepted, no player of its
// own, no score server, and silent sounds (nobody hears a replay: only their lengths count).
SessionOptions ReplayBase(SessionOptions options) {
    options.headless = true;
    options.acceptPrivacy = true;
    options.autopilot = false;
    options.scoreServer.clear();
    options.headlessRun.input.reset();
    engine::Sounds().SetSilent(true);
    return options;
}

// The session that replays `record` on the data folder `folder`.
SessionOptions ReplayOf(SessionOptions options, run_record::Record record, const std::filesystem::path& folder) {
    options.dataDir = folder;
    // The start-up before the record's reset, its length and a second to reach the game over.
    options.headlessRun.seconds =
        std::min(engine::kMaxHeadlessSeconds, 30.0 + static_cast<double>(record.frames) / 60.0 + 1.0);
    engine::device::SetScreen({record.screenWidth, record.screenHeight});
    // A backstop under the real-time limit: the processor time of the whole process (its
    // start-up included, which takes seconds in a sanitizer build), so a replay that spins
    // where the limit is not checked is still stopped.
    const auto cpuSeconds = 2 * static_cast<rlim_t>(std::ceil(options.replayLimit)) + 30;
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    options.replay = std::move(record);
    return options;
}

// Everything the file descriptor gives until its end.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

// One record of a batch: replayed in a child process on the loaded content, its report read
// back through a pipe.
nlohmann::json VerifyOne(const std::string& file, const SessionOptions& base, const std::shared_ptr<const GameContent>& content) {
    std::string error;
    std::optional<run_record::Record> record = ReadRecord(file, error);
    if (!record) return {{"record", file}, {"error", error}};
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {{"record", file}, {"error", "no pipe for the replay"}};
    std::cout.flush();
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[1]);
        int code = 2;
        {
            const ScratchFolder scratch;
            if (!scratch.path.empty()) {
                SessionOptions options = ReplayOf(base, std::move(*record), scratch.path);
                options.reportOnOneLine = true;
                code = RunSession(options, content);
            }
        }
        std::cout.flush();
        _exit(code);  // the loaded game is the parent's to tear down
    }
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return {{"record", file}, {"error", "no process for the replay"}};
    }
    const std::string output = ReadAll(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return {{"record", file}, {"error", fmt::format("the replay was killed by signal {}", WTERMSIG(status))}};
    nlohmann::json report = nlohmann::json::parse(output, nullptr, false);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !report.is_object())
        return {{"record", file}, {"error", fmt::format("the replay failed (exit status {})", WEXITSTATUS(status))}};
    report["record"] = file;
    return report;
}

} // namespace

int VerifyRun(const std::filesystem::path& file, SessionOptions options) {
    std::string error;
    std::optional<run_record::Record> record = ReadRecord(file, error);
    if (!record) {
        engine::log::Error("{}", error);
        return 2;
    }
    const ScratchFolder scratch;
    if (scratch.path.empty()) {
        engine::log::Error("no scratch folder for the replay's saved data");
        return 2;
    }
    return RunSession(ReplayOf(ReplayBase(std::move(options)), std::move(*record), scratch.path));
}

int VerifyBatch(SessionOptions options) {
    const SessionOptions base = ReplayBase(std::move(options));
    std::string error;
    const std::shared_ptr<const GameContent> content = LoadSessionContent(base, error);
    if (!content) {
        engine::log::Error("{}", error);
        return 2;
    }
    for (std::string file; std::getline(std::cin, file);)
        if (!file.empty()) std::cout << VerifyOne(file, base, content).dump() << std::endl;
    return 0;
}

} // namespace app
