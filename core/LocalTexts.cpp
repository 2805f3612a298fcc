/*
 * Parses the text table from JSON, checks its shape strictly and serves look-ups from the one
 * parsed copy held for the life of the process. The readers share one `error` string: empty means
 * success so far, and the first problem ends the parse and drops the whole table. Placeholders
 * with fixed values are filled once after parsing, so a look-up only has to index. Look-ups reach
 * the table through AllLanguages, which loads it when needed; a bad language index falls back to
 * column 0 and an unknown key to its own name.
 */
#include "core/LocalTexts.h"

#include <fmt/format.h>

#include <fstream>
#include <set>

#include "core/Modules.h"
#include "engine/base/Content.h"
#include "engine/base/Log.h"

namespace languages {
namespace {

using nlohmann::json;

// Works left to right in place and resumes after the inserted text, so a replacement that contains
// `from` is not expanded again. `from` must not be empty: an empty pattern matches at every
// position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Reads a text that must be present and not empty; false (with `error` set) otherwise.
bool ReadText(const json& node, std::string_view field, const std::string& where, std::string& out,
              std::string& error) {
    const auto it = node.find(field);
    if (it == node.end()) error = fmt::format("{}.{} is missing", where, field);
    else if (!it->is_string()) error = fmt::format("{}.{} is not a text", where, field);
    else if (it->get_ref<const std::string&>().empty()) error = fmt::format("{}.{} is empty", where, field);
    else out = it->get<std::string>();
    // The result is judged by the shared `error`, so it must be empty on entry: a message left by
    // an earlier step gives false even when the field was read.
    return error.empty();
}

bool ReadLanguages(const json& root, std::array<LanguageInfo, kCount>& out, std::string& error) {
    const auto list = root.find("languages");
    if (list == root.end() || !list->is_array() || list->size() != kCount) {
        error = fmt::format("languages is not a list of {} languages", kCount);
        return false;
    }
    // Entry i must carry the code listLangShort[i], because look-ups use the language index
    // directly as the array position. Two swapped entries are refused here instead of showing the
    // wrong language.
    for (std::size_t i = 0; i < kCount; ++i) {
        const json& node = (*list)[i];
        const std::string where = fmt::format("languages[{}]", i);
        std::string code;
        if (!node.is_object()) error = where + " is not an object";
        else if (ReadText(node, "code", where, code, error) && code != listLangShort[i])
            error = fmt::format("{}.code is \"{}\" where \"{}\" belongs", where, code, listLangShort[i]);
        if (!error.empty() || !ReadText(node, "name", where, out[i].name, error) ||
            !ReadText(node, "fontA", where, out[i].fontA, error) || !ReadText(node, "fontB", where, out[i].fontB, error))
            return false;
        // Only the first character is tested, so "A" and "A/RU" both pass as fontA. ReadText has
        // already refused empty texts, so there is a first character to look at.
        if (out[i].fontA[0] != 'A' || out[i].fontB[0] != 'B') {
            error = fmt::format("{}: fontA names an \"A\" list and fontB a \"B\" list", where);
            return false;
        }
    }
    return true;
}

// One row: an object with a non-empty text for each language code and nothing else.
bool ReadRow(const json& node, const std::string& where, TextRow& row, std::string& error) {
    if (!node.is_object()) {
        error = where + " is not an object of texts by language code";
        return false;
    }
    // Unknown codes are refused before missing ones are looked for, so a misspelt code is reported
    // under its own name and not as a missing language.
    for (const auto& [code, text] : node.items())
        if (IndexOfShortCode(code) < 0) {
            error = fmt::format("{}.{} is not a language of the table", where, code);
            return false;
        }
    for (std::size_t i = 0; i < kCount; ++i)
        if (!ReadText(node, listLangShort[i], where, row[i], error)) return false;
    return true;
}

// A key holds either one row object or a list of them. A single object is stored as a one-row
// list, which is why entry 0 works for both forms. On failure `out` keeps the rows read so far,
// and ParseLanguageTable discards them.
bool ReadTexts(const json& root, std::map<std::string, std::vector<TextRow>, std::less<>>& out, std::string& error) {
    const auto texts = root.find("texts");
    if (texts == root.end() || !texts->is_object()) {
        error = "texts is missing or not an object";
        return false;
    }
    for (const auto& [key, value] : texts->items()) {
        const std::string where = "texts." + key;
        std::vector<TextRow>& rows = out[key];
        if (value.is_array()) {
            if (value.empty()) error = where + " is an empty list";
            // ReadRow's result is not used because `error` carries it: the loop condition stops at
            // the first bad row, and the check below ends the parse.
            for (std::size_t i = 0; i < value.size() && error.empty(); ++i)
                ReadRow(value[i], fmt::format("{}[{}]", where, i), rows.emplace_back(), error);
        } else {
            ReadRow(value, where, rows.emplace_back(), error);
        }
        if (!error.empty()) return false;
    }
    return true;
}

std::string FallbackText(std::string_view key) {
    static std::set<std::string, std::less<>> warned;
    // insert reports true only when the key was not in the set yet, so a label that asks again on
    // each refresh logs one line.
    if (warned.insert(std::string(key)).second) engine::log::Warn("texts: no text for key '{}'", key);
    return std::string(key);
}

int CurrentLanguage() {
    const int index = Modules::indexLanguage;
    return index >= 0 && index < static_cast<int>(kCount) ? index : 0;
}

} // namespace

std::optional<LanguageTable> ParseLanguageTable(const nlohmann::json& root, std::string_view file, int inviteBonus,
                                                std::string& error) {
    LanguageTable table;
    error.clear();
    if (!root.is_object()) error = "the table is not an object";
    else if (ReadText(root, "gameName", "table", table.gameName, error) && ReadLanguages(root, table.languages, error))
        ReadTexts(root, table.texts, error);
    if (!error.empty()) {
        error = fmt::format("{}: {}", file, error);
        return std::nullopt;
    }
    // Runs only on a fully checked table. The game name goes in first, so an "{inviteBonus}"
    // inside it would be filled by the second pass. "{count}" stays in the texts for
    // TextWithCount.
    const std::string bonus = std::to_string(inviteBonus);
    for (auto& [key, rows] : table.texts)
        for (TextRow& row : rows)
            for (std::string& text : row) {
                ReplaceAll(text, "{gameName}", table.gameName);
                ReplaceAll(text, "{inviteBonus}", bonus);
            }
    return table;
}

std::optional<LanguageTable> LoadLanguageTable(const std::filesystem::path& file, std::string& error) {
    const std::optional<json> doc = engine::content::ParseFile(file, error);
    if (!doc) return std::nullopt;
    try {
        // The bonus is taken from the game state at this moment and written into the texts; a
        // later change of coinBonusInvite does not reach a loaded table.
        return ParseLanguageTable(*doc, file.string(), Modules::coinBonusInvite, error);
    } catch (const json::exception& e) {
        error = engine::content::FieldError(file.string(), e);
        return std::nullopt;
    }
}

namespace {
// Function-local, so the slot is constructed on first use whatever the order of static
// initialisation. It stays empty until a load succeeds.
std::optional<LanguageTable>& TableSlot() {
    static std::optional<LanguageTable> table;
    return table;
}
} // namespace

std::string LoadAllLanguages() {
    std::string error;
    // A failed load leaves the slot empty, so the next call reads the file again; once filled, the
    // slot is kept and the call returns an empty error.
    if (!TableSlot()) TableSlot() = LoadLanguageTable(engine::content::Folder() / kTableFile, error);
    return error;
}

const LanguageTable& AllLanguages() {
    // The dereference below needs a filled slot, so this relies on Fatal not returning.
    if (std::string error = LoadAllLanguages(); !error.empty()) engine::log::Fatal(error);
    return *TableSlot();
}

std::string TextIn(std::string_view key, int indexLanguage, std::size_t entry) {
    const LanguageTable& table = AllLanguages();
    const auto found = table.texts.find(key);
    // The entry is checked against this key's own row count: a key with one row accepts only entry
    // 0, and entry 1 gives the key's name.
    if (found == table.texts.end() || entry >= found->second.size()) return FallbackText(key);
    const bool known = indexLanguage >= 0 && indexLanguage < static_cast<int>(kCount);
    return found->second[entry][known ? static_cast<std::size_t>(indexLanguage) : 0];
}

std::string LocalText(std::string_view key, std::size_t entry) { return TextIn(key, CurrentLanguage(), entry); }

const LanguageInfo& Language(int indexLanguage) {
    const bool known = indexLanguage >= 0 && indexLanguage < static_cast<int>(kCount);
    return AllLanguages().languages[known ? static_cast<std::size_t>(indexLanguage) : 0];
}

std::string LocalFont(char list) {
    const LanguageInfo& language = Language(CurrentLanguage());
    // Any character other than 'A' selects the "B" list.
    return list == 'A' ? language.fontA : language.fontB;
}

std::string TextWithValue(std::string_view key, std::string_view value) {
    return LocalText(key) + " " + std::string(value);
}

// Adds no blanks of its own, unlike TextWithValue, so `middle` must bring the spacing it needs.
std::string TextAround(std::string_view startKey, std::string_view middle, std::string_view endKey) {
    return LocalText(startKey) + std::string(middle) + LocalText(endKey);
}

std::string TextWithCount(std::string_view key, int count) {
    // Works on a copy, so the table keeps its "{count}" for the next call with another number.
    std::string text = LocalText(key);
    ReplaceAll(text, "{count}", std::to_string(count));
    return text;
}

std::string WinTimesText(int count) { return TextWithCount("playWinXTimes", count); }

} // namespace languages
