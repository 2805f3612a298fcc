#pragma once
// The rewards missions, challenges and the bonus road's box pay, by one kind index they share
// with the mystery box's prizes: 0 coins, 1 keys, 2 boards, 3 head starts, 4 score boosters.
// Boards, head starts and score boosters stop at their caps (Modules::maxHoverboard, ...).
enum class BonusKind { coins = 0, keys = 1, boards = 2, headStarts = 3, scoreBoosters = 4 };
inline constexpr int kBonusKinds = 5;

// A coin reward as paid: at least 100, then to the nearest hundred, halves to even
// (250 pays 200, 350 pays 400).
int RoundCoinReward(int amount);
// Adds `amount` of the kind to its total (coins after RoundCoinReward), saves it and, for the
// in-run items, has the item buttons rebuilt. Returns the amount as shown (the rounded coins);
// an unknown kind pays nothing.
int PayBonus(int kind, int amount);
// Pays the reward and shows it on the reward panel (Modules::panelBonus): the kind's picture
// and "x" with the amount paid.
void BonusMissionsChallenge(int kind, int amount);
