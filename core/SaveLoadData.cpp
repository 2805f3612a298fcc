/*
 * Stores each text next to an enciphered twin and hands it back only when the two agree. A write
 * strips the text to the cipher table, stores it and then its twin; a read deciphers the twin,
 * compares it with the plain text, and sets a mismatching pair aside under a side key. Both
 * directions share the key khoaBiMat, which must be set before the first enciphered read or write:
 * with an empty key the shifts are all 0, and twins written then fail once a real key is in place.
 */
#include "core/SaveLoadData.h"

#include <array>
#include <vector>

#include "core/Modules.h"
#include "engine/base/Escape.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

constexpr std::string_view kTwinSuffix = "mh";
constexpr int kTableSize = static_cast<int>(SaveLoadData::banKyTu.size());
// Completes a device identifier shorter than the key.
constexpr std::string_view kKeyFiller = "SkLn7";
// The table size is the modulus of the cipher, so a character added or removed by accident stops
// the build here instead of changing how existing twins decipher.
static_assert(kTableSize == 67);
// A filler of full key length can complete even an empty identifier.
static_assert(kKeyFiller.size() == SaveLoadData::kKeyLength);

// Table index of every byte, -1 for bytes outside the table.
constexpr std::array<int, 256> MakeIndexOf() {
    std::array<int, 256> index{};
    index.fill(-1);
    for (int i = 0; i < kTableSize; ++i) {
        const auto byte = static_cast<unsigned char>(SaveLoadData::banKyTu[static_cast<std::size_t>(i)]);
        // The first occurrence keeps its index, which lets TableHasNoRepeats notice a second one:
        // its position then differs from the index found here.
        if (index[byte] == -1) index[byte] = i;
    }
    return index;
}
constexpr std::array<int, 256> kIndexOf = MakeIndexOf();

constexpr bool TableHasNoRepeats() {
    for (int i = 0; i < kTableSize; ++i)
        if (kIndexOf[static_cast<unsigned char>(SaveLoadData::banKyTu[static_cast<std::size_t>(i)])] != i) return false;
    return true;
}
static_assert(TableHasNoRepeats(), "every character of the table appears once");

// The cast keeps bytes from 0x80 up from becoming negative subscripts where char is signed.
int IndexOf(char c) { return kIndexOf[static_cast<unsigned char>(c)]; }

// The shift of every position of a text of length n: the key repeated (or cut) to length n,
// each key character turned into its table index. Key characters outside the table give no
// shift of their own: the later shifts move forward and the last positions stay 0.
std::vector<int> ViTriPhanTuKhoa(std::size_t n, std::string_view khoa) {
    std::vector<int> shifts(n, 0);
    if (khoa.empty()) return shifts;
    std::size_t filled = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int index = IndexOf(khoa[i % khoa.size()]);
        // For a key "a!c" and n = 4, "a" is 36, "!" is skipped and "c" is 38, so the shifts are
        // 36, 38, 36, 0. Existing twins depend on this packing.
        if (index >= 0) shifts[filled++] = index;
    }
    return shifts;
}

std::string MaHoaVigenere(std::string_view banro, std::string_view khoa) {
    const std::vector<int> shifts = ViTriPhanTuKhoa(banro.size(), khoa);
    std::string result;
    result.reserve(banro.size());
    for (std::size_t i = 0; i < banro.size(); ++i) {
        const int j = IndexOf(banro[i]);
        if (j < 0) continue;
        // The sum wraps at the table size: "z" (61) with a shift of 10 gives 71 % 67 = 4, the
        // character "4".
        result += SaveLoadData::banKyTu[static_cast<std::size_t>((shifts[i] + j) % kTableSize)];
    }
    return result;
}

std::string GiaiMaVigenere(std::string_view banma, std::string_view khoa) {
    const std::vector<int> shifts = ViTriPhanTuKhoa(banma.size(), khoa);
    std::string result;
    result.reserve(banma.size());
    for (std::size_t i = 0; i < banma.size(); ++i) {
        const int j = IndexOf(banma[i]);
        if (j < 0) continue;
        int d = j - shifts[i];
        // Both numbers lie in 0..66, so one addition is enough to undo the wrap: "4" with a shift
        // of 10 gives -6, then 61, which is "z" again.
        if (d < 0) d += kTableSize;
        result += SaveLoadData::banKyTu[static_cast<std::size_t>(d)];
    }
    return result;
}

// No saved key may equal another key plus this suffix, or the two would overwrite each other.
std::string TwinKey(std::string_view varName) { return std::string(varName) + std::string(kTwinSuffix); }

engine::KeyValueStore* StoreOrLog(std::string_view varName) {
    if (!Modules::store) engine::log::Error("save data: no store is open, \"{}\" is not read or written", varName);
    return Modules::store;
}

} // namespace

void SaveLoadData::SetKeyFromIdentifier(std::string_view identifier) {
    khoaBiMat = std::string(identifier.substr(0, kKeyLength));
    if (khoaBiMat.size() < kKeyLength) {
        engine::log::Warn("save data: device identifier has {} characters, the cipher key is completed", khoaBiMat.size());
        // Only the missing tail of the filler is added: an identifier of three characters receives
        // the filler's last two.
        khoaBiMat += kKeyFiller.substr(khoaBiMat.size());
    }
}

std::string SaveLoadData::CipherSafeText(std::string_view text) {
    std::string safe;
    safe.reserve(text.size());
    for (char c : text)
        if (IndexOf(c) >= 0) safe += c;
    return safe;
}

std::string SaveLoadData::EscapedText(std::string_view text) {
    // A plain text that happens to begin with the mark is escaped as well, otherwise UnescapedText
    // would take it for an escaped one. "_u8.x" becomes "_u8._5Fu8.x".
    if (CipherSafeText(text) == text && !text.starts_with(kEscapedMark)) return std::string(text);
    std::string escaped(kEscapedMark);
    engine::AppendEscaped(escaped, text, '_', [](char c) { return IndexOf(c) >= 0 && c != '_'; });
    return escaped;
}

std::string SaveLoadData::UnescapedText(std::string_view text) {
    if (!text.starts_with(kEscapedMark)) return std::string(text);
    text.remove_prefix(kEscapedMark.size());
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two characters after the "_", so one cut off at the end of the text is
        // copied literally and nothing is read past the end.
        const int high = text[i] == '_' && i + 2 < text.size() ? engine::HexDigitValue(text[i + 1]) : -1;
        const int low = high >= 0 ? engine::HexDigitValue(text[i + 2]) : -1;
        if (low < 0) {
            plain += text[i];
            continue;
        }
        plain += static_cast<char>(high * 16 + low);
        // Skips the two digits; the loop's own step passes the "_".
        i += 2;
    }
    return plain;
}

void SaveLoadData::WriteData(std::string_view varName, std::string_view data) {
    engine::KeyValueStore* store = StoreOrLog(varName);
    if (!store) return;
    // Filtering comes before both writes, so the plain text and the twin are made from the same
    // characters and can match on reading.
    const std::string safe = CipherSafeText(data);
    if (safe.size() != data.size())
        engine::log::Warn("save data: \"{}\" had {} characters the save cannot hold; they were left out", varName,
                          data.size() - safe.size());
    store->SetString(varName, safe);
    store->SetString(TwinKey(varName), MaHoaVigenere(safe, khoaBiMat));
}

void SaveLoadData::SaveData(std::string_view varName, std::string_view data, bool MaHoa) {
    engine::KeyValueStore* store = StoreOrLog(varName);
    if (!store) return;
    // Without MaHoa the text is stored unfiltered and an existing twin is left untouched, so a key
    // should be read with the same flag it was saved with.
    if (MaHoa)
        WriteData(varName, data);
    else
        store->SetString(varName, data);
    store->Flush();
}

std::string SaveLoadData::LoadData(std::string_view varName, bool MaHoa) {
    engine::KeyValueStore* store = StoreOrLog(varName);
    if (!store) return {};
    std::string plain = store->GetString(varName);
    if (!MaHoa) return plain;
    const std::string twin = store->GetString(TwinKey(varName));
    if (plain.empty() && twin.empty()) return {};  // never saved, or saved empty
    // Deciphering the twin and comparing, rather than returning the deciphered text, is what
    // exposes a change to either copy.
    if (!plain.empty() && !twin.empty() && GiaiMaVigenere(twin, khoaBiMat) == plain) return plain;
    // The pair itself stays under its keys, so every read is refused again until a save replaces
    // it.
    KeepRefused(*store, varName, plain, twin);
    return {};
}

void SaveLoadData::KeepRefused(engine::KeyValueStore& store, std::string_view varName, std::string_view plain,
                               std::string_view twin) {
    const std::string side = std::string(varName) + std::string(kRefusedSuffix);
    const std::string kept = std::string(plain) + "\n" + std::string(twin);
    const char* why = plain.empty() ? "its text is missing" : twin.empty() ? "its twin is missing" : "its twin does not match";
    // The same refused pair may come back on each start; comparing with what is kept tells that
    // repeat from a different, later text.
    if (store.HasKey(side) && store.GetString(side) != kept) {
        // The first refused text is the one the player had; a later one does not replace it.
        engine::log::Warn("save data: \"{}\" does not verify ({}); the default is used, an earlier refused text stays "
                          "under \"{}\"", varName, why, side);
        return;
    }
    engine::log::Warn("save data: \"{}\" does not verify ({}); the default is used and the refused text is kept "
                      "under \"{}\"", varName, why, side);
    // There is no flush here; the kept text is left to a later Flush of the store.
    store.SetString(side, kept);
}

void SaveLoadData::EraseData(std::string_view varName) {
    engine::KeyValueStore* store = StoreOrLog(varName);
    if (!store) return;
    store->DeleteKey(varName);
    // A twin left alone would be refused by the next LoadData as a text that is missing. A copy
    // under the refused suffix is not deleted.
    store->DeleteKey(TwinKey(varName));
}

void SaveLoadData::DeleteVar(std::string_view varName) {
    EraseData(varName);
    if (Modules::store) Modules::store->Flush();
}
