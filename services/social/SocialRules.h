#pragma once
// The game's rules around the social network, over the game state: the log-in bonus, the
// invitation and share rewards, which score to post, and reading a scores reply.
#include <string>
#include <string_view>
#include <vector>

namespace social_rules {

inline constexpr int kLogInBonus = 10000;

// Pays the log-in bonus when it was never paid on this installation; true when it paid.
bool PayLogInBonus();

// The reward of an invitation result ({"to": "id,id,..."}): one coinBonusInvite per
// recipient, capped at what coinMaxInvite still allows; paid, saved, and returned. A result
// without recipients (cancelled, unreadable) pays nothing.
int RewardInviteFB(std::string_view result);

// The share reward: the reward character, unlocked and saved the first time only, whatever
// the share reported.
void RewardShareFB();
// True once the reward character is unlocked.
bool CheckReceivedFB();

// The decimal text of the score to post: the best score (rounded, halves to even) when it is
// higher than the one on the social network, otherwise that one.
std::string ScoreToPost(int oldScore, bool postNewScore);

// A name as the boards show it: up to its first space.
std::string FirstWord(std::string_view name);

struct FriendScore {
    std::string id;
    std::string name;
    std::string score; // as the reply gave it; read with IntParseFast
};
// The "data" list of a scores reply; empty when there is none or the text is not JSON.
std::vector<FriendScore> DeserializeScores(std::string_view text);

} // namespace social_rules
