// Finds the video module beside the executable and loads it once, when the first video is
// made or retagged; it stays loaded (its files may still be open) until the process ends.
#include <dlfcn.h>

#include <mutex>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/record/codec/VideoModule.h"

namespace engine::record {
namespace {

// The path is built from the running executable's own location, so the working directory does not
// matter. When the link cannot be read, only the bare file name is left, and dlopen then looks for
// it in the system's library paths.
std::filesystem::path ModuleFile() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(kVideoModuleFile) : self.parent_path() / kVideoModuleFile;
}

struct Loaded {
    const VideoModule* module = nullptr;
    std::string error;  // why there is none
};

// The first call does the loading and later ones get the same result, failure included: a module
// that did not load is not tried again. Concurrent callers wait in call_once until the first is
// done.
const Loaded& Load() {
    static Loaded loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        const std::filesystem::path file = ModuleFile();
        // RTLD_NOW makes unresolved symbols fail here, with a reason for dlerror, instead of in
        // the middle of a recording.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            loaded.error = "the video module does not load: " + std::string(why ? why : file.string());
            return;
        }
        using Entry = const VideoModule* (*)();
        const auto entry = reinterpret_cast<Entry>(dlsym(handle, kVideoModuleEntry));
        loaded.module = entry ? entry() : nullptr;
        if (!loaded.module) loaded.error = file.string() + " is not the video module";
        else log::Info("recording: video module loaded");
    });
    return loaded;
}

} // namespace

std::unique_ptr<VideoFile> VideoFile::Create(const std::filesystem::path& file, const VideoFormat& format, const Tags& tags,
                                             std::string& error) {
    const Loaded& loaded = Load();
    if (!loaded.module) {
        error = loaded.error;
        return nullptr;
    }
    return loaded.module->create(file, format, tags, error);
}

bool RewriteTags(const std::filesystem::path& file, const Tags& tags, std::string& error) {
    const Loaded& loaded = Load();
    if (!loaded.module) {
        error = loaded.error;
        return false;
    }
    return loaded.module->rewriteTags(file, tags, error);
}

// Looks only for the file; Create can still fail when the module does not load.
bool VideoModuleInstalled() {
    std::error_code ec;
    return std::filesystem::is_regular_file(ModuleFile(), ec);
}

} // namespace engine::record
