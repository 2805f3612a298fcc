// Saved data that was tampered with, damaged or pushed to its limits: strict integers,
// refused values kept aside, totals that saturate (the run's banking is tested with the
// life cycle), and an identifier that survives damage.
#include <gmock/gmock.h>

#include <climits>
#include <filesystem>
#include <fstream>

#include "SaveFixture.h"
#include "core/SaturatingAdd.h"
#include "support/LogCapture.h"
#include "support/TempPath.h"

namespace {

using ::testing::HasSubstr;
using SaveReliability = SaveFixture;

// Feeds damaged, edited or out-of-range saved data to a start-up load and checks what comes out. A
// case puts a bad value in the in-memory store, either through SaveLoadData::SaveData so that it
// still verifies or straight into the store so that it does not, then calls Restart and compares
// the loaded fields, the stored text and the log. Each LogCapture is created before the Restart it
// observes, since Logged searches only what that capture holds. The identity cases also need their
// machine id file in place before the base SetUp runs the first load. The saturating sum is
// checked by itself, without a store.
bool Logged(const testsupport::LogCapture& log, const std::string& text) {
    for (const std::string& line : log.Lines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST_F(SaveReliability, ASavedIntegerIsDigitsWithAnOptionalSignInRangeOrTheDefaultWithALogLine) {
    struct Case {
        const char* saved;
        int loaded;
        bool logged;
    };
    for (const Case& c : {Case{"4321", 4321, false}, Case{"-3", -3, false}, Case{"+5", 5, false},
                          Case{"2147483647", INT_MAX, false}, Case{"2147483648", 0, true}, Case{"12abc", 0, true},
                          Case{"7;1", 0, true}, Case{"-", 0, true}, Case{"99999999999999999999", 0, true}}) {
        SCOPED_TRACE(c.saved);
        // The text goes through SaveData and not straight into the store, so it verifies and a
        // refusal can only come from reading it as a number. For example, 2147483648 is one past
        // INT_MAX and loads as 0 with a log line.
        SaveLoadData::SaveData("SaveCoin", c.saved, true);
        testsupport::LogCapture log;
        Restart();
        EXPECT_EQ(Modules::totalCoin, c.loaded);
        EXPECT_EQ(Logged(log, "\"SaveCoin\" holds"), c.logged);
    }
    // Days and win records: three numbers, or the default.
    SaveLoadData::SaveData("SaveBonusWinFirst", "1;x;3", true);
    testsupport::LogCapture log;
    Restart();
    // The first part, 1, is valid on its own, but the bad middle part still costs it: the field
    // reads 0, not 1.
    EXPECT_EQ(Modules::bonusFirst, 0);
    EXPECT_TRUE(Logged(log, "\"SaveBonusWinFirst\" holds '1;x;3'"));
}

TEST_F(SaveReliability, AValueThatDoesNotVerifyIsLoggedAndKeptAsideBeforeTheDefaultIsSaved) {
    Modules::totalCoin = 500;
    Modules::SaveCoin();
    store().SetString("SaveCoin", "900");  // edited outside the game: the twin says 500
    store().Flush();
    {
        testsupport::LogCapture log;
        Restart();
        EXPECT_EQ(Modules::totalCoin, 0);
        EXPECT_TRUE(Logged(log, "\"SaveCoin\" does not verify (its twin does not match)"));
    }
    const std::string kept = store().GetString("SaveCoin.refused");
    EXPECT_THAT(kept, ::testing::StartsWith("900\n"));
    // The kept text is the refused value, a newline and the twin. "900\n" takes four characters,
    // so substr(4) is the twin made for 500. Compare it before the SaveCoin below, which stores a
    // twin for the new value.
    EXPECT_EQ(kept.substr(4), store().GetString("SaveCoinmh"));
    Modules::SaveCoin();  // the default overwrites the value, not what was kept
    EXPECT_EQ(store().GetString("SaveCoin.refused"), kept);

    // A later refusal of the same key keeps the first refused text.
    store().DeleteKey("SaveCoinmh");
    testsupport::LogCapture log;
    Restart();
    EXPECT_TRUE(Logged(log, "its twin is missing"));
    EXPECT_EQ(store().GetString("SaveCoin.refused"), kept);
    // Keys that were never saved say nothing.
    EXPECT_FALSE(Logged(log, "\"SaveKey\""));
}

TEST(SaturatingAdd, TotalsStopAtTheirCapAndAtTheIntRange) {
    struct Case {
        int total, amount, cap, sum;
    };
    // INT_MAX - 3 plus 5000 and INT_MIN + 1 minus 5 do not fit an int, and signed overflow is
    // undefined, so the limit cannot be checked on a plain int sum afterwards. The cap stops
    // growth but never lowers a total: 12 with a cap of 10 stays 12.
    for (const Case& c : {Case{10, 5, INT_MAX, 15}, Case{INT_MAX, 1, INT_MAX, INT_MAX},
                          Case{INT_MAX - 3, 5000, INT_MAX, INT_MAX}, Case{9998, 1, 9999, 9999},
                          Case{9999, 1, 9999, 9999}, Case{12, 1, 10, 12},  // above the cap already: kept
                          Case{INT_MIN + 1, -5, INT_MAX, INT_MIN}, Case{10, -4, 10, 6}}) {
        EXPECT_EQ(SaturatingAdd(c.total, c.amount, c.cap), c.sum) << c.total << " + " << c.amount;
    }
}

class MachineIdentity : public SaveFixture {
protected:
    void SetUp() override {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(machineId_) << "0123456789abcdef0123456789abcdef\n";
        engine::device::UseMachineIdentity(machineId_, "skyline-sprint");
        SaveFixture::SetUp();
    }
    void TearDown() override {
        engine::device::UseMachineIdentity({}, {});
        std::filesystem::remove(machineId_);
        SaveFixture::TearDown();
    }
    std::filesystem::path machineId_ = testsupport::UniqueTempPath("machine-id");
};

TEST_F(MachineIdentity, ADamagedIdentifierComesBackFromTheMachineAndSavedValuesStillVerify) {
    const std::string id = store().GetString("DeviceIdentifier");
    EXPECT_EQ(id.size(), 32u);
    Modules::totalCoin = 777;
    Modules::SaveCoin();
    for (const char* damaged : {"", "not an identifier"}) {
        store().SetString("DeviceIdentifier", damaged);
        testsupport::LogCapture log;
        Restart();
        // 777 loads only if the coin value still verifies once the identifier has been replaced,
        // so a different new identifier would not do.
        EXPECT_EQ(Modules::totalCoin, 777) << damaged;
        EXPECT_EQ(store().GetString("DeviceIdentifier"), id);
        EXPECT_TRUE(Logged(log, "the stored one is damaged"));
    }
}

TEST_F(MachineIdentity, AStoredIdentifierFromAnotherMachineIsKept) {
    // Parentheses matter here: braces would build a two-character string from 32 and 'a'. The
    // result has the length of a real identifier, so it is not taken for a damaged one.
    const std::string other(32, 'a');
    store().SetString("DeviceIdentifier", other);
    testsupport::LogCapture log;
    Restart();
    EXPECT_EQ(store().GetString("DeviceIdentifier"), other);
    EXPECT_TRUE(Logged(log, "made on another machine"));
}

} // namespace
