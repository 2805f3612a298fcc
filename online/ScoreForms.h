#pragma once
// The score service's forms and board replies: what the store and board exchanges send and
// how a board reply becomes rows. Numbers are written without the locale.
#include <string>
#include <string_view>
#include <vector>

#include "engine/web/Web.h"

namespace online {

inline constexpr std::string_view kTable = "useKorvantic";
inline constexpr int kBoardLimit = 30;
// A board reply larger than this is a failure, not a board.
inline constexpr std::size_t kBoardReplyBytes = 64 * 1024;

// The best score as the service stores it: rounded to the nearest integer, halves to even
// (1234.5 -> "1234", 1235.5 -> "1236").
std::string RoundedScore(float best);
// "Null" for an empty text, the text otherwise.
std::string OrNull(std::string_view text);

struct StoreValues {
    std::string device;
    std::string name;
    std::string avatar;
    float best = 0;
    std::string country;
    int win = 0, lose = 0, fail = 0;
};
// The store form, its fields in the service's order.
engine::web::Form StoreForm(const StoreValues& values);
// A board form; the country board names the country ("Null" when none is known).
engine::web::Form BoardForm();
engine::web::Form CountryBoardForm(std::string_view country);

struct BoardRow {
    std::string name;
    std::string avatar;  // "Null" when the player has no picture
    int value = 0;
    int rank = 0;        // the row's line number in the reply, from 1
};
// The rows of a board reply, at most kBoardLimit of them. Lines are separated by line feeds;
// an empty line, a line with fewer than three fields and a line whose value is not a decimal
// integer are skipped but still counted for the ranks. "null" and "" give no rows.
std::vector<BoardRow> ParseBoard(std::string_view reply);

// The request limits of the score service's exchanges.
engine::web::Limits ScoreLimits();

} // namespace online
