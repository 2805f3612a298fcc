/*
 * Swaps spdlog's default logger for one that writes to a ring buffer, so a test can read the
 * formatted lines back.
 */
#pragma once
// Routes log lines into memory while alive, then restores the previous logger.
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
public:
    LogCapture() { spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink_)); }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::vector<std::string> Lines() const { return sink_->last_formatted(); }

private:
    // Initialised before the constructor's body makes the swap, so it holds the earlier logger.
    std::shared_ptr<spdlog::logger> previous_ = spdlog::default_logger();
    // Keeps the latest 64 messages; older ones drop out.
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
};

} // namespace testsupport
