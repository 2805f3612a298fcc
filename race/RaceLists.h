#pragma once
// How a list of names travels in one text: joined with a separator, split back keeping empty
// pieces.
#include <string>
#include <string_view>
#include <vector>

std::string ImportDataArray(const std::vector<std::string>& listInput, char charSplit);
std::vector<std::string> ExportDataArray(std::string_view dataInput, char charSplit);
