/*
 * Builds the forms posted to the score service and parses its line-based board replies. The
 * functions keep no state and leave the sending to their callers. Parsing passes over malformed
 * lines, so a partly broken reply still yields its good rows.
 */
#include "online/ScoreForms.h"

#include <charconv>
#include <cmath>

namespace online {

std::string RoundedScore(float best) {
    // nearbyint rounds halves to even in the default rounding mode, with no locale involved.
    const double rounded = std::nearbyint(static_cast<double>(best));
    // Converting NaN or an infinity to an integer is undefined, so this test must come before the
    // cast.
    if (!std::isfinite(rounded)) return "0";
    return std::to_string(static_cast<long long>(rounded));
}

std::string OrNull(std::string_view text) { return text.empty() ? "Null" : std::string(text); }

engine::web::Form StoreForm(const StoreValues& values) {
    return {
        {"table", std::string(kTable)},
        {"idUser", values.device},
        {"name", values.name},
        {"avatar", OrNull(values.avatar)},
        {"score", RoundedScore(values.best)},
        {"country", OrNull(values.country)},
        {"win", std::to_string(values.win)},
        {"lose", std::to_string(values.lose)},
        {"fail", std::to_string(values.fail)},
    };
}

engine::web::Form BoardForm() { return {{"table", std::string(kTable)}, {"limit", std::to_string(kBoardLimit)}}; }

engine::web::Form CountryBoardForm(std::string_view country) {
    engine::web::Form form = BoardForm();
    form.push_back({"country", OrNull(country)});
    return form;
}

std::vector<BoardRow> ParseBoard(std::string_view reply) {
    std::vector<BoardRow> rows;
    if (reply.empty() || reply == "null") return rows;
    int index = 0;
    // The <= admits one last empty line; after the final line, start passes the size and ends the
    // loop. The index also advances on continue, so with a malformed second line the third still
    // gets rank 3.
    for (std::size_t start = 0; start <= reply.size() && rows.size() < kBoardLimit; ++index) {
        const std::size_t end = std::min(reply.find('\n', start), reply.size());
        const std::string_view line = reply.substr(start, end - start);
        start = end + 1;
        const std::size_t first = line.find(';');
        // When no semicolon was found the search is skipped, because npos + 1 wraps to 0 and would
        // start over at the line's beginning.
        const std::size_t second = first == std::string_view::npos ? first : line.find(';', first + 1);
        if (second == std::string_view::npos) continue;
        const std::size_t third = line.find(';', second + 1);
        // In "Ann;Null;120;x" the semicolons stand at 3, 8 and 12, so the value is the 12 - 8 - 1
        // = 3 characters from 9, "120". Without a third semicolon it runs to the line's end.
        const std::string_view value = line.substr(second + 1, third == std::string_view::npos ? third : third - second - 1);
        int number = 0;
        const auto [rest, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        // from_chars stops at the first character that does not fit, so "12a" is caught only by
        // the end check; a number too large for int sets the error.
        if (error != std::errc() || rest != value.data() + value.size() || value.empty()) continue;
        rows.push_back({std::string(line.substr(0, first)), std::string(line.substr(first + 1, second - first - 1)),
                        number, index + 1});
    }
    return rows;
}

engine::web::Limits ScoreLimits() {
    engine::web::Limits limits;
    limits.maxReplyBytes = kBoardReplyBytes;
    return limits;
}

} // namespace online
