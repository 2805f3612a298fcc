/*
 * Decides per key whether one more request may pass, refilling buckets from the time elapsed
 * rather than by a timer. Allow picks a shard by the key's hash and holds only that shard's lock
 * while it finds, refills and charges the bucket. Full buckets are swept out only when a new key
 * meets a shard at its cap.
 */
#include "server/common/RateLimiter.h"

#include <algorithm>
#include <charconv>
#include <functional>

namespace http {
namespace {

std::optional<int> PositiveInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit, so the end check is what refuses "10x".
    if (error != std::errc() || end != text.data() + text.size() || value <= 0) return std::nullopt;
    return value;
}

} // namespace

std::optional<RateLimit> ParseRateLimit(std::string_view text) {
    if (text == "0") return RateLimit{};
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto count = PositiveInt(text.substr(0, slash));
    const auto seconds = PositiveInt(text.substr(slash + 1));
    if (!count || !seconds) return std::nullopt;
    return RateLimit{*count, *seconds};
}

// The cap is split evenly: 200000 keys give 12500 per shard. Below 16 keys the quotient is 0,
// which would refuse every new key, hence the minimum of 1.
RateLimiter::RateLimiter(RateLimit limit, std::size_t maxKeys)
    : limit_(limit), maxKeysPerShard_(std::max<std::size_t>(1, maxKeys / kShards)) {}

// With 10/60, a bucket holding 2 tokens has 3 after 6 seconds, and stops at 10.
double RateLimiter::Refilled(const Bucket& bucket, Clock::time_point now) const {
    const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
    return std::min<double>(limit_.count, bucket.tokens + elapsed * limit_.count / limit_.seconds);
}

void RateLimiter::DropFullBuckets(Shard& shard, Clock::time_point now) const {
    // A full bucket equals the fresh one a returning key would get, so dropping it forgets
    // nothing.
    std::erase_if(shard.buckets, [&](const auto& entry) { return Refilled(entry.second, now) >= limit_.count; });
}

bool RateLimiter::Allow(std::string_view key, Clock::time_point now) {
    if (!limit_.Enabled()) return true;
    Shard& shard = shards_[std::hash<std::string_view>{}(key) % kShards];
    std::lock_guard lock(shard.mutex);
    auto found = shard.buckets.find(std::string(key));
    if (found == shard.buckets.end()) {
        if (shard.buckets.size() >= maxKeysPerShard_) DropFullBuckets(shard, now);
        if (shard.buckets.size() >= maxKeysPerShard_) return false;
        found = shard.buckets.emplace(std::string(key), Bucket{static_cast<double>(limit_.count), now}).first;
    }
    Bucket& bucket = found->second;
    // The refill is stored even on a refusal, so fractions of a token add up across calls.
    bucket.tokens = Refilled(bucket, now);
    bucket.last = now;
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

} // namespace http
