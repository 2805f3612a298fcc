// The save cipher, checked against twins worked out by hand from the character table
// "0123456789" "A..Z" (10..35) "a..z" (36..61) "-" 62 ";" 63 "," 64 "_" 65 "." 66.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "engine/store/KeyValueStore.h"

namespace {

// Gives each test an empty in-memory store behind Modules::store. Reset comes first in SetUp, so
// it cannot undo the pointer set after it, and TearDown resets again while store_ is still alive.
// The key khoaBiMat is static and is not restored here, so each test sets its own before saving.
class CipherTest : public ::testing::Test {
protected:
    void SetUp() override {
        Modules::Reset();
        store_ = engine::OpenMemoryStore();
        Modules::store = store_.get();
    }
    void TearDown() override { Modules::Reset(); }

    // The enciphered copy of a value sits next to the plain one, under the same key with "mh"
    // added: the twin of "K" is "Kmh".
    std::string Twin(const std::string& key) { return store_->GetString(key + "mh"); }
    std::unique_ptr<engine::KeyValueStore> store_;
};

// One worked example: a label for failures, the cipher key, the text saved and the twin expected
// in the store.
struct KnownAnswer {
    const char* what;
    const char* key;
    const char* plain;
    const char* twin;
};

// Each twin character is the table entry at (key index + plain index) mod 67.
const KnownAnswer kKnownAnswers[] = {
    // "abcde" = 36 37 38 39 40; "100" = 1 0 0 -> 37 37 38.
    {"shorter than the key uses its first characters", "abcde", "100", "bbc"},
    // "AB3x." = 10 11 3 59 66, used cyclically: position 7 is shifted by the third one (3).
    // "001;003;004" = 0 0 1 63 0 0 3 63 0 0 4 -> 10 11 4 55 66 10 14 66 59 66 14.
    {"longer than the key repeats it", "AB3x.", "001;003;004", "AB4t.AE.x.E"},
    // Blank and "!" are outside the table: the shifts are 36 37 38 0 0.
    // "Play7" = 25 47 36 60 7 -> 61 17 7 60 7.
    {"key characters outside the table shift later ones forward", "a b!c", "Play7", "zH7y7"},
    // 3 + 65 = 68 -> 1.
    {"the sum wraps around the table", "33333", "_", "1"},
    {"the zero key leaves the text as it is", "00000", "Room42", "Room42"},
};

// Checks the three sides of a save separately: the plain text is stored readable, the twin matches
// the hand-worked one, and loading returns the text. A cipher that was wrong but consistent would
// pass the last check and fail the second.
TEST_F(CipherTest, TwinsMatchHandWorkedAnswersAndReadBack) {
    for (const KnownAnswer& c : kKnownAnswers) {
        SCOPED_TRACE(c.what);
        SaveLoadData::khoaBiMat = c.key;
        SaveLoadData::SaveData("K", c.plain, true);
        EXPECT_EQ(store_->GetString("K"), c.plain);
        EXPECT_EQ(Twin("K"), c.twin);
        EXPECT_EQ(SaveLoadData::LoadData("K", true), c.plain);
    }
}

// A load must return the value only if plain text, twin and key agree. With key "k3Y9z", "1250"
// gets the twin "l5d9"; under "x3Y9z" the first character would have to be "y", so the stored pair
// no longer matches and reads as empty.
TEST_F(CipherTest, AnyChangeToEitherCopyOrTheKeyReadsAsAbsent) {
    SaveLoadData::khoaBiMat = "k3Y9z";
    struct Case {
        const char* what;
        void (*tamper)(engine::KeyValueStore&);
    };
    const Case cases[] = {
        {"plain value edited", [](engine::KeyValueStore& s) { s.SetString("SaveCoin", "9999"); }},
        {"twin edited", [](engine::KeyValueStore& s) {
             std::string twin = s.GetString("SaveCoinmh");
             // Picks a replacement that differs from the present first character whatever it is,
             // so the edit is a real change.
             twin[0] = twin[0] == 'a' ? 'b' : 'a';
             s.SetString("SaveCoinmh", twin);
         }},
        {"twin removed", [](engine::KeyValueStore& s) { s.DeleteKey("SaveCoinmh"); }},
        {"plain removed", [](engine::KeyValueStore& s) { s.DeleteKey("SaveCoin"); }},
        {"another device's key", [](engine::KeyValueStore&) { SaveLoadData::khoaBiMat = "x3Y9z"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The key and both copies are written afresh on each pass, because the previous case may
        // have changed or deleted them. The ASSERT proves the value was readable before the
        // tampering.
        SaveLoadData::khoaBiMat = "k3Y9z";
        SaveLoadData::SaveData("SaveCoin", "1250", true);
        ASSERT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1250");
        c.tamper(*store_);
        EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "");
    }
}

// The key exists in the store, yet loading gives the same empty string as a missing value, so a
// caller can tell the two apart only through HasKey.
TEST_F(CipherTest, EmptyTextIsStoredEmptyAndReadsAsAbsent) {
    SaveLoadData::khoaBiMat = "abcde";
    SaveLoadData::SaveData("K", "", true);
    EXPECT_TRUE(store_->HasKey("K"));
    EXPECT_EQ(Twin("K"), "");
    EXPECT_EQ(SaveLoadData::LoadData("K", true), "");
}

// The spaces, the "!" and the accented letter, which is two bytes in UTF-8, have no place in the
// table. They must be dropped from the plain copy as well as the twin, or the two would disagree
// and the name would read as absent.
TEST_F(CipherTest, CharactersOutsideTheTableAreLeftOutSoTheTextReadsBack) {
    SaveLoadData::khoaBiMat = "abcde";
    SaveLoadData::SaveData("NetworkNamePlay", "Ana María 2!", true);
    EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", true), "AnaMara2");
}

TEST_F(CipherTest, ShortOrEmptyIdentifierStillGivesAFiveCharacterKey) {
    for (const char* identifier : {"", "7", "abcd", "abcdefgh"}) {
        SCOPED_TRACE(identifier);
        SaveLoadData::SetKeyFromIdentifier(identifier);
        EXPECT_EQ(SaveLoadData::khoaBiMat.size(), 5u);
        // The part of the key that must come from the identifier: "abcdefgh" is cut to "abcde",
        // "7" keeps its one character and is padded with four more, and the empty identifier
        // leaves a key made of padding alone.
        const std::string start = std::string(identifier).substr(0, 5);
        EXPECT_EQ(SaveLoadData::khoaBiMat.substr(0, start.size()), start);
        SaveLoadData::SaveData("K", "001;002", true);
        EXPECT_EQ(SaveLoadData::LoadData("K", true), "001;002");
    }
    // Padding is fixed, so the same short identifier gives the same key at every start.
    SaveLoadData::SetKeyFromIdentifier("ab");
    const std::string first = SaveLoadData::khoaBiMat;
    SaveLoadData::SetKeyFromIdentifier("ab");
    EXPECT_EQ(SaveLoadData::khoaBiMat, first);
}

// Removing a value has to take the twin with it. The final check shows that nothing is left
// waiting to be written after the deletes, including the one for a key that was never saved.
TEST_F(CipherTest, DeleteVarRemovesValueAndTwinAndIgnoresMissingKeys) {
    SaveLoadData::khoaBiMat = "abcde";
    SaveLoadData::SaveData("K", "12", true);
    SaveLoadData::SaveData("Other", "3", true);
    SaveLoadData::DeleteVar("K");
    SaveLoadData::DeleteVar("NeverSaved");
    EXPECT_FALSE(store_->HasKey("K"));
    EXPECT_FALSE(store_->HasKey("Kmh"));
    EXPECT_EQ(SaveLoadData::LoadData("Other", true), "3");
    EXPECT_FALSE(store_->HasPendingWrites());
}

// SaveData must write through by itself, with no separate flush by the caller.
TEST_F(CipherTest, EverySaveIsFlushed) {
    SaveLoadData::khoaBiMat = "abcde";
    SaveLoadData::SaveData("K", "12", true);
    EXPECT_FALSE(store_->HasPendingWrites());
}

} // namespace
