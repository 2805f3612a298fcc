/*
 * Sets up the default spdlog logger and ends the process on fatal errors.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <cstdlib>

#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine::log {

void UseStandardError(bool verbose) {
    // spdlog registers the name and throws if it is already taken, so this runs once per process.
    auto logger = spdlog::stderr_color_mt("skyline");
    logger->set_pattern("[%l] %v");
    logger->set_level(verbose ? spdlog::level::debug : spdlog::level::info);
    logger->flush_on(spdlog::level::trace);
    spdlog::set_default_logger(logger);
}

void Fatal(std::string_view message) {
    spdlog::critical("{}", message);
    // Also straight to stderr, whatever sink the log has.
    std::fprintf(stderr, "fatal: %.*s\n", static_cast<int>(message.size()), message.data());
    // abort runs no exit handlers, so the log is flushed here first.
    spdlog::shutdown();
    std::abort();
}

} // namespace engine::log
