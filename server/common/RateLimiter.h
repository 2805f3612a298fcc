#pragma once
// Requests allowed per key (a client address, a device id) over a sliding time: a token
// bucket per key that holds `count` requests and refills them evenly over `seconds`.
#include <array>
#include <chrono>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace http {

struct RateLimit {
    int count = 0;   // requests per window; 0 turns the limit off
    int seconds = 1; // the window
    bool Enabled() const { return count > 0; }
};

// "N/SECONDS" (both positive) or "0" (off); nothing for anything else.
std::optional<RateLimit> ParseRateLimit(std::string_view text);

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    // Keeps at most `maxKeys` buckets; when they are all in use (by keys seen within the
    // window), a new key is refused rather than letting memory grow without bound.
    explicit RateLimiter(RateLimit limit, std::size_t maxKeys = 200000);

    // True when `key` may make one more request now; takes it from its bucket.
    bool Allow(std::string_view key, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point last;
    };
    struct Shard {
        std::mutex mutex;
        std::unordered_map<std::string, Bucket> buckets;
    };
    static constexpr std::size_t kShards = 16;

    double Refilled(const Bucket& bucket, Clock::time_point now) const;
    void DropFullBuckets(Shard& shard, Clock::time_point now) const;

    RateLimit limit_;
    std::size_t maxKeysPerShard_;
    std::array<Shard, kShards> shards_;
};

} // namespace http
