#include "app/RunVerifier.h"

#include <sys/resource.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <system_error>

#include <fmt/format.h>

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

} // namespace

int VerifyRun(const std::filesystem::path& file, SessionOptions options) {
    std::string error;
    std::optional<run_record::Record> record;
    if (const std::optional<std::string> packed = ReadBounded(file, run_record::kMaxPackedBytes, error))
        record = run_record::Unpack(*packed, error);
    if (record && record->version != run_record::GameVersion())
        error = fmt::format("{}: a record of version {}, this game is {}", file.string(), record->version,
                            run_record::GameVersion());
    if (!error.empty()) {
        engine::log::Error("{}", error);
        return 2;
    }
    const ScratchFolder scratch;
    if (scratch.path.empty()) {
        engine::log::Error("no scratch folder for the replay's saved data");
        return 2;
    }
    options.headless = true;
    options.acceptPrivacy = true;
    options.autopilot = false;
    options.dataDir = scratch.path;
    options.scoreServer.clear();
    options.headlessRun.input.reset();
    // The start-up before the record's reset, its length and a second to reach the game over.
    options.headlessRun.seconds =
        std::min(engine::kMaxHeadlessSeconds, 30.0 + static_cast<double>(record->frames) / 60.0 + 1.0);
    engine::device::SetScreen({record->screenWidth, record->screenHeight});
    // A backstop under the real-time limit: the processor time of the whole process (its
    // start-up included, which takes seconds in a sanitizer build), so a replay that spins
    // where the limit is not checked is still stopped.
    const auto cpuSeconds = 2 * static_cast<rlim_t>(std::ceil(options.replayLimit)) + 30;
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
    options.replay = std::move(record);
    return RunSession(options);
}

} // namespace app
