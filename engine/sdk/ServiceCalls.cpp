/*
 * Counts calls in one process-wide map keyed by service and operation, which Call fills, CallCount
 * reads and ResetCallCounts empties.
 */
#include "engine/sdk/ServiceCalls.h"

#include <map>
#include <string>

#include "engine/base/Log.h"

namespace engine::services {
namespace {
std::map<std::string, int, std::less<>>& Counts() {
    static std::map<std::string, int, std::less<>> counts;
    return counts;
}
std::string Key(std::string_view service, std::string_view operation) {
    return std::string(service) + "." + std::string(operation);
}
} // namespace

void Call(std::string_view service, std::string_view operation) {
    int& count = Counts()[Key(service, operation)];
    // A new key starts at 0, so only its first call logs; after a reset the next call logs again.
    if (count++ == 0) log::Info("{}: {} (no backend for this service in this build; calls are counted)", service, operation);
}

int CallCount(std::string_view service, std::string_view operation) {
    // Uses find so that asking about an operation never called adds no entry.
    const auto it = Counts().find(Key(service, operation));
    return it == Counts().end() ? 0 : it->second;
}

void ResetCallCounts() { Counts().clear(); }

} // namespace engine::services
