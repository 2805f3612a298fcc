#pragma once
// A token bucket: `rate` messages a second on average, bursts of up to `burst`.
#include <algorithm>

namespace room_server {

class RateLimit {
public:
    RateLimit(double rate, double burst) : rate_(rate), burst_(burst), tokens_(burst) {}
    // Takes one token at time `now` (seconds); false when none is left.
    bool Take(double now) {
        tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
        last_ = now;
        if (tokens_ < 1) return false;
        tokens_ -= 1;
        return true;
    }

private:
    double rate_, burst_, tokens_;
    double last_ = 0;
};

} // namespace room_server
