/*
 * Keeps one process-wide backend and one set of event handlers, and reports the backend's
 * readiness whenever either is replaced, so UseBackend and Subscribe can come in either order.
 */
#include "engine/record/Recording.h"

namespace engine::record {
namespace {

struct RecordingState {
    std::unique_ptr<Backend> backend = std::make_unique<ScriptedBackend>();
    Events events;
};

RecordingState& State() {
    static RecordingState state;
    return state;
}

void TellReadiness() {
    if (State().events.readyForRecording) State().events.readyForRecording(State().backend->Ready());
}

} // namespace

Backend& Current() { return *State().backend; }

void UseBackend(std::unique_ptr<Backend> backend) {
    State().backend = std::move(backend);
    TellReadiness();
}

void Subscribe(Events events) {
    State().events = std::move(events);
    TellReadiness();
}

void ReportUploadCompleted(const std::string& videoId) {
    if (State().events.uploadCompleted) State().events.uploadCompleted(videoId);
}

void Shutdown() { UseScripted(false); }

ScriptedBackend& UseScripted(bool ready) {
    auto backend = std::make_unique<ScriptedBackend>();
    backend->ready = ready;
    // Moving the pointer leaves the object in place, so this reference stays valid until another
    // backend is installed.
    ScriptedBackend& scripted = *backend;
    UseBackend(std::move(backend));
    return scripted;
}

} // namespace engine::record
