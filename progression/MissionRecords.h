#pragma once
// The mission and challenge records the score service hands out, read and checked before the
// game takes them. A mission is six fields separated by ';': two the game does not read (they
// only make records differ), the mission item, how many to collect, the bonus kind and its
// amount. A challenge is five: two unread, the word, the bonus kind and "min,max" of the
// amount. Numbers are plain decimal digits.
//
// A record that does not fit (a field missing or extra, a number with anything but digits or
// too long for an int, a mission item outside the catalogue, a bonus kind the game does not
// pay, a count below 1, an empty word, a range whose max is below its min) is refused: the
// caller treats it as a failed load.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct MissionRecord {
    int itemIndex = 0;    // into Modules::listMissions
    int itemCount = 0;    // to collect in one run
    int bonusKind = 0;    // BonusKind
    int bonusAmount = 0;
};

struct ChallengeRecord {
    std::vector<std::string> letters;  // the word, one code point each, in order
    int bonusKind = 0;
    int amountMin = 0;    // the amount is drawn from [min, max); min alone when they are equal
    int amountMax = 0;
};

// `missionItems`: how many mission items the catalogue holds.
std::optional<MissionRecord> ReadMissionRecord(std::string_view text, std::size_t missionItems);
std::optional<ChallengeRecord> ReadChallengeRecord(std::string_view text);
