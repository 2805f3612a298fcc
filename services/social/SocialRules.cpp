/*
 * Applies the social rewards to the coin total and hero list held in Modules, and turns JSON
 * replies into plain values. Each payment changes the shared state first and then calls the
 * matching save. Replies are parsed without exceptions: unreadable text becomes a discarded value,
 * which fails the is_object checks and ends as no reward or an empty list.
 */
#include "services/social/SocialRules.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/Modules.h"

namespace social_rules {
namespace {

using json = nlohmann::json;

// A JSON value as text: strings as they are, numbers as decimal text.
std::string AsText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    // Fractions, booleans, null, arrays and objects give empty text, which RewardInviteFB takes as
    // no recipients.
    return {};
}

} // namespace

bool PayLogInBonus() {
    // Any value other than "No" blocks the payment, not just "Yes".
    if (Modules::bonusFacebook != "No") return false;
    Modules::totalCoin += kLogInBonus;
    Modules::SaveCoin();
    Modules::bonusFacebook = "Yes";
    Modules::SaveBonusFacebook();
    return true;
}

int RewardInviteFB(std::string_view result) {
    const json parsed = json::parse(result, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("to")) return 0;
    const std::string to = AsText(parsed["to"]);
    if (to.empty()) return 0;
    // Recipients are commas plus one, so "a,b,c" counts 3; at 500 coins each with 1200 left to
    // pay, the reward is 1200 and the allowance drops to 0.
    const long long invited = std::count(to.begin(), to.end(), ',') + 1;
    const int reward = static_cast<int>(std::clamp<long long>(invited * Modules::coinBonusInvite, 0,
                                                              std::max(Modules::coinMaxInvite, 0)));
    Modules::totalCoin += reward;
    Modules::SaveCoin();
    Modules::coinMaxInvite -= reward;
    Modules::SaveCheckInviteFB();
    return reward;
}

void RewardShareFB() {
    // Keeps the hero from entering the list twice.
    if (CheckReceivedFB()) return;
    Modules::listHeroUnlock.push_back(Modules::codeHeroReward);
    Modules::SaveListHeroUnlock();
}

bool CheckReceivedFB() {
    const auto& unlocked = Modules::listHeroUnlock;
    return std::find(unlocked.begin(), unlocked.end(), Modules::codeHeroReward) != unlocked.end();
}

std::string ScoreToPost(int oldScore, bool postNewScore) {
    // The scores aren't compared here; the caller's flag decides.
    if (!postNewScore) return std::to_string(oldScore);
    return std::to_string(static_cast<long long>(std::nearbyint(static_cast<double>(Modules::totalScore))));
}

// Without a space, find gives npos and substr keeps the whole name.
std::string FirstWord(std::string_view name) { return std::string(name.substr(0, name.find(' '))); }

std::vector<FriendScore> DeserializeScores(std::string_view text) {
    std::vector<FriendScore> scores;
    const json parsed = json::parse(text, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("data") || !parsed["data"].is_array()) return scores;
    for (const json& entry : parsed["data"]) {
        // An entry without a user object is dropped, while one missing only id, name or score
        // stays with empty text there.
        if (!entry.is_object() || !entry.contains("user") || !entry["user"].is_object()) continue;
        const json& user = entry["user"];
        scores.push_back({user.contains("id") ? AsText(user["id"]) : std::string(),
                          user.contains("name") ? AsText(user["name"]) : std::string(),
                          entry.contains("score") ? AsText(entry["score"]) : std::string()});
    }
    return scores;
}

} // namespace social_rules
