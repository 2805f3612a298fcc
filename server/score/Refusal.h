#pragma once
// How the score service answers: plain UTF-8 text, and every refusal a 4xx/5xx status with a
// body starting "error: " (never one that a client could take for an answer).
#include <string>
#include <string_view>

#include <httplib.h>

namespace score {

inline constexpr const char* kText = "text/plain; charset=utf-8";

inline void Refuse(httplib::Response& response, int status, std::string_view reason) {
    response.status = status;
    response.set_content("error: " + std::string(reason), kText);
}

} // namespace score
