/*
 * Passes reminder calls to one process-wide backend, created on first use as a ScriptedBackend and
 * replaced through UseBackend.
 */
#include "engine/notify/Notifications.h"

namespace engine::notify {
namespace {

std::unique_ptr<Backend>& Current() {
    static std::unique_ptr<Backend> backend = std::make_unique<ScriptedBackend>();
    return backend;
}

} // namespace

void Schedule(const Reminder& reminder) { Current()->Schedule(reminder); }
void Cancel(int id) { Current()->Cancel(id); }
void UseBackend(std::unique_ptr<Backend> backend) { Current() = std::move(backend); }

void ScriptedBackend::Schedule(const Reminder& reminder) { scheduled[reminder.id] = reminder; }

void ScriptedBackend::Cancel(int id) {
    scheduled.erase(id);
    cancelled.push_back(id);
}

ScriptedBackend& UseScripted() {
    auto backend = std::make_unique<ScriptedBackend>();
    // Taken before the move; the reference stays valid until another UseBackend call destroys this
    // backend.
    ScriptedBackend& scripted = *backend;
    UseBackend(std::move(backend));
    return scripted;
}

} // namespace engine::notify
