#pragma once
// The enciphered store of saved texts. Every value is kept twice: the plain text under its
// key and a copy enciphered with a shift cipher (a repeating key over our own character
// table) under the key + "mh". A read returns the text only when the twin deciphers to it,
// so a value edited outside the game, or a store copied from another device (whose
// identifier gives another key), reads as absent and the caller falls back to its default.
//
// The store is Modules::store. Main thread only.
#include <string>
#include <string_view>

namespace engine {
class KeyValueStore;
}

struct SaveLoadData {
    // The character table. Saved twins depend on every character and its position, so this
    // text must NEVER change: reordering or replacing a character makes every existing save
    // unreadable. It holds every character the game writes: digits, "-" (negative track
    // positions), ";" (lists, days, records), letters (codes, names, language codes), ","
    // (challenge amount ranges), and "_" and "." for names and downloaded records.
    static constexpr std::string_view banKyTu =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-;,_.";

    // The cipher key: five characters, set by LoadDataSave from the device identifier.
    static inline std::string khoaBiMat;

    // Key length: the first five characters of the device identifier.
    static constexpr std::size_t kKeyLength = 5;
    // Sets khoaBiMat from a device identifier. A shorter identifier is completed with fixed
    // characters, so the key always has five characters.
    static void SetKeyFromIdentifier(std::string_view identifier);

    // Stores `data` under varName and, when MaHoa, its enciphered twin under varName + "mh",
    // then flushes, so both change together or not at all. Characters outside the table are
    // dropped from both copies (one log line): such a text could never be read back.
    static void SaveData(std::string_view varName, std::string_view data, bool MaHoa);
    // The same without the flush, for a few values that must be committed as one.
    static void WriteData(std::string_view varName, std::string_view data);
    // The verified text under varName, or "" when it is missing, empty or does not verify.
    // A text that does not verify is logged and kept under varName + kRefusedSuffix (plain
    // text, a line break, then the twin), so the next save of the default destroys nothing
    // without trace; the first refused text of a key is kept.
    static std::string LoadData(std::string_view varName, bool MaHoa);
    static constexpr std::string_view kRefusedSuffix = ".refused";
    // Deletes varName and its twin, then flushes.
    static void DeleteVar(std::string_view varName);
    // The same without the flush.
    static void EraseData(std::string_view varName);

    // The text with every character outside the table removed: what SaveData will store.
    static std::string CipherSafeText(std::string_view text);
    // Free text (a challenge word in any script) in table characters only. A text the table
    // holds is kept as it is; any other is marked with kEscapedMark and has every byte outside
    // the table, and "_", written as "_" and two capital hex digits ("é" is "_C3_A9").
    // UnescapedText reads both forms back; a "_" without two hex digits after it stays.
    static constexpr std::string_view kEscapedMark = "_u8.";
    static std::string EscapedText(std::string_view text);
    static std::string UnescapedText(std::string_view text);

private:
    static void KeepRefused(engine::KeyValueStore& store, std::string_view varName, std::string_view plain,
                            std::string_view twin);
};
