#pragma once
// What the shop's buy buttons share (paying also serves the characters page): the page's coin
// counter, paying for a purchase and saying why one is refused.
#include <glm/vec4.hpp>

#include <string_view>

namespace engine {
class Component;
class GameObject;
class Label;
} // namespace engine

namespace shop_rows {

// The coin counter ("Coins") of the page a row belongs to: the nearest ancestor that has one.
engine::Label* PageCoinLabel(const engine::GameObject& row);
// Takes the price from the coins, saves them at once, shows the new total on the counter and
// plays the purchase sound (the sound slot "audioBuyItem").
void Pay(int price, engine::Label* textCoin);
// Shows why a purchase is refused (the language key: not enough coins, the most one may hold)
// in the row's note, in `color`, and has the button's "ReturnValueTotal" put the note back a
// second later.
void ShowRefusal(engine::Component& button, engine::Label* note, std::string_view key, const glm::vec4& color);

} // namespace shop_rows
