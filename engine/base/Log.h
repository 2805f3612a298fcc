#pragma once
// The engine's log: plain lines through spdlog. Game code logs through these helpers only.
#include <spdlog/spdlog.h>

namespace engine::log {

template <typename... Args>
void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) { spdlog::info(fmt, std::forward<Args>(args)...); }
template <typename... Args>
void Warn(spdlog::format_string_t<Args...> fmt, Args&&... args) { spdlog::warn(fmt, std::forward<Args>(args)...); }
template <typename... Args>
void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) { spdlog::error(fmt, std::forward<Args>(args)...); }
template <typename... Args>
void Debug(spdlog::format_string_t<Args...> fmt, Args&&... args) { spdlog::debug(fmt, std::forward<Args>(args)...); }

// Sends the log to stderr (stdout stays free for reports), as plain "[level] text" lines.
void UseStandardError(bool verbose);

// Stops the process after logging: for programming errors such as an unknown method name.
[[noreturn]] void Fatal(std::string_view message);

} // namespace engine::log
