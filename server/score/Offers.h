#pragma once
// The missions and challenges handed out: records of our content file, one of each a day.
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace score {

struct OfferBook {
    std::vector<std::string> missions;
    std::vector<std::string> challenges;
};

// Reads {"missions": [record, ...], "challenges": [record, ...]}. Throws std::runtime_error
// naming the file and the first bad record.
OfferBook LoadOffers(const std::string& path);

// "name;tag;item;count;bonus kind;bonus amount": six fields, the last four plain decimals.
bool IsMissionRecord(std::string_view record);
// "name;tag;WORD;bonus kind;min,max": five fields, a word of letters in any script (UTF-8, no
// blank or control character), min below max.
bool IsChallengeRecord(std::string_view record);

// The offer of `day`: the offers taken in turn, one a day; empty when there are none.
std::string_view OfferOfDay(const std::vector<std::string>& offers, std::chrono::sys_days day);

} // namespace score
