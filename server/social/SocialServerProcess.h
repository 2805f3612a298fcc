#pragma once
// The build's social-server as a process of its own (tests).
#include "server/common/ServerProcess.h"

namespace social {

class SocialServerProcess : public http::ServerProcess {
public:
    SocialServerProcess(const std::vector<std::string>& arguments, std::string logFile)
        : ServerProcess(SKYLINE_SOCIAL_SERVER, arguments, std::move(logFile)) {}
};

} // namespace social
