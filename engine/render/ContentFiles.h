#pragma once
// Reading a content folder of JSON files, the way every library of the renderer does: the
// .json files in name order, each parsed, and for folders of named entries (a file holds
// one entry or a list of them) every name once. On failure: one line naming the folder, the
// file or the entry, and nothing is kept.
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Content.h"

namespace engine::render {

// A library's entries by name; the library adds its own LoadFolder.
template <typename Entry>
class ByName {
public:
    const Entry* Find(std::string_view name) const {
        const auto it = entries_.find(name);
        return it == entries_.end() ? nullptr : &it->second;
    }
    const std::map<std::string, Entry, std::less<>>& all() const { return entries_; }
    void Clear() { entries_.clear(); }

protected:
    std::map<std::string, Entry, std::less<>> entries_;
};

struct JsonFile {
    std::filesystem::path path;
    nlohmann::json doc;
};

// The folder's .json files, sorted by name.
std::string ListJsonFiles(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files);
// Every .json file of the folder, parsed.
std::string ReadJsonFolder(const std::filesystem::path& folder, std::vector<JsonFile>& files);

// Reads every entry of the folder with `read(node, where, entry)` (an empty text or the error
// line) and puts them into `into` by their name, only once all of them are good.
template <typename Entry, typename Read>
std::string LoadNamedEntries(const std::filesystem::path& folder, std::map<std::string, Entry, std::less<>>& into,
                             Read read) {
    std::vector<JsonFile> files;
    if (std::string error = ReadJsonFolder(folder, files); !error.empty()) return error;
    std::map<std::string, Entry, std::less<>> staged;
    for (const JsonFile& file : files) {
        const nlohmann::json list = file.doc.is_array() ? file.doc : nlohmann::json::array({file.doc});
        for (const nlohmann::json& node : list) {
            Entry entry;
            std::string error;
            content::Guarded(file.path.string(), error, [&] { return (error = read(node, file.path.string(), entry)).empty(); });
            if (!error.empty()) return error;
            if (staged.count(entry.name)) return fmt::format("{}: {} is described twice", file.path.string(), entry.name);
            staged[entry.name] = std::move(entry);
        }
    }
    for (auto& [name, entry] : staged) into[name] = std::move(entry);
    return {};
}

} // namespace engine::render
