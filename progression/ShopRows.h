#pragma once
// What the shop's buy buttons share: the page's coin counter and paying for a purchase.
namespace engine {
class GameObject;
class Label;
} // namespace engine

namespace shop_rows {

// The coin counter ("Coins") of the page a row belongs to: the nearest ancestor that has one.
engine::Label* PageCoinLabel(const engine::GameObject& row);
// Takes the price from the coins, saves them at once, shows the new total on the counter and
// plays the purchase sound (the sound slot "audioBuyItem").
void Pay(int price, engine::Label* textCoin);

} // namespace shop_rows
