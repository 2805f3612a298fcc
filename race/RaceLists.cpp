/*
 * Joins names into one text and splits them again: "a;;b" gives "a", "" and "b".
 */
#include "race/RaceLists.h"

std::string ImportDataArray(const std::vector<std::string>& listInput, char charSplit) {
    std::string joined;
    for (std::size_t i = 0; i < listInput.size(); ++i) {
        if (i > 0) joined += charSplit;
        joined += listInput[i];
    }
    return joined;
}

// An empty text gives one empty piece, so the result is never empty.
std::vector<std::string> ExportDataArray(std::string_view dataInput, char charSplit) {
    std::vector<std::string> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t split = dataInput.find(charSplit, start);
        // For the last piece split is npos, and substr cuts the oversized length at the end of the
        // text.
        pieces.emplace_back(dataInput.substr(start, split - start));
        if (split == std::string_view::npos) return pieces;
        start = split + 1;
    }
}
