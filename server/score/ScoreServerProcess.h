#pragma once
// The build's score-server as a process of its own (tests and benchmarks).
#include "server/common/ServerProcess.h"

namespace score {

class ScoreServerProcess : public http::ServerProcess {
public:
    ScoreServerProcess(const std::vector<std::string>& arguments, std::string logFile)
        : ServerProcess(SKYLINE_SCORE_SERVER, arguments, std::move(logFile)) {}
};

} // namespace score
