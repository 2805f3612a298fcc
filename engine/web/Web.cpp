/*
 * Keeps the state of web requests behind the Request handles and connects them to a replaceable
 * transport. Send files a pending entry under a new id and starts the transport; Poll lets the
 * transport hand finished replies to Deliver, which stores them and runs the callback. Every way
 * out of pending goes through End, so a request ends once and the in-flight count stays right. The
 * entry lives until its handle is destroyed or assigned over. The shared client has no locking, so
 * calls belong on one thread.
 */
#include "engine/web/Web.h"

#include <unordered_map>
#include <utility>

#include "engine/base/Escape.h"
#include "engine/base/Log.h"
#include "engine/web/WebBackend.h"

namespace engine::web {

namespace {

struct Tracked {
    Reply reply;
    std::string what;  // "GET http://host/path", for the log
    std::function<void(const Reply&)> onDone;
};

struct Client {
    std::unique_ptr<Backend> backend;
    std::uint64_t nextId = 1;
    std::unordered_map<std::uint64_t, Tracked> requests;  // by id, until the handle goes
    std::size_t inFlight = 0;

    // Creates the curl transport on first use, so choosing another backend before the first Send
    // avoids setting it up.
    Backend& Transport() {
        if (!backend) backend = MakeCurlBackend();
        return *backend;
    }
};

Client& TheClient() {
    static Client client;
    return client;
}

// Stands for a handle without an entry. Being `cancelled` rather than pending, it counts as done,
// so nothing waits on an empty request forever.
const Reply& NoReply() {
    static const Reply none = Reply::Failure(Status::cancelled, "no request");
    return none;
}

// Ends a pending request with `reply`; false when it was not pending.
bool End(Client& client, std::uint64_t id, Reply reply) {
    const auto found = client.requests.find(id);
    if (found == client.requests.end() || found->second.reply.status != Status::pending) return false;
    found->second.reply = std::move(reply);
    client.inFlight -= 1;
    return true;
}

// A reply for a request that was cancelled or forgotten earlier in the same Poll is dropped,
// because End finds no pending entry.
void Deliver(std::uint64_t id, Reply reply) {
    Client& client = TheClient();
    // Copied first, since the reply is moved into the entry before the log line needs these
    // values.
    const Status status = reply.status;
    const int httpCode = reply.httpCode;
    const std::string error = reply.error;
    if (!End(client, id, std::move(reply))) return;
    Tracked& tracked = client.requests[id];
    if (status != Status::ok) {
        log::Info("web: {} ended {} ({}){}", tracked.what, StatusName(status), httpCode,
                  error.empty() ? "" : ": " + error);
    }
    // The callback may send or drop requests: it runs on its own copy of what it needs.
    if (const auto done = std::exchange(tracked.onDone, {})) {
        const Reply finished = tracked.reply;
        done(finished);
    }
}

} // namespace

Reply Reply::Ok(std::string body, int httpCode) {
    Reply reply;
    reply.status = Status::ok;
    reply.httpCode = httpCode;
    reply.body = std::move(body);
    return reply;
}

Reply Reply::Failure(Status status, std::string error, int httpCode) {
    Reply reply;
    reply.status = status;
    reply.httpCode = httpCode;
    reply.error = std::move(error);
    return reply;
}

std::string PercentEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Plain ASCII ranges keep the result independent of the locale. Bytes of 0x80 and up match
    // none of them, so UTF-8 text is escaped byte by byte: "a b" becomes "a%20b".
    AppendEscaped(out, text, '%', [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte == '-' ||
               byte == '.' || byte == '_' || byte == '~';
    });
    return out;
}

std::string EncodeForm(const Form& fields) {
    std::string out;
    for (const Field& field : fields) {
        // Even an empty field adds "=", so `out` is empty only before the first field. The pairs
        // q="a&b" and n="1" give "q=a%26b&n=1".
        if (!out.empty()) out += '&';
        out += PercentEncode(field.name);
        out += '=';
        out += PercentEncode(field.value);
    }
    return out;
}

std::string LoggableAddress(std::string_view url) {
    // Cuts at the first "?" or "#"; with neither, find_first_of returns npos and the whole address
    // is kept.
    return std::string(url.substr(0, url.find_first_of("?#")));
}

Request::Request(Request&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

Request& Request::operator=(Request&& other) noexcept {
    if (this != &other) {
        Forget();
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

Request::~Request() { Forget(); }

// Cancel must come before the erase: it needs the entry to see whether the request is pending and
// the transfer has to be stopped.
void Request::Forget() {
    if (id_ == 0) return;
    Cancel();
    TheClient().requests.erase(std::exchange(id_, 0));
}

bool Request::IsDone() const { return reply().status != Status::pending; }

// The reference points into the client's map. It survives other requests coming and going, but not
// the end of this handle.
const Reply& Request::reply() const {
    const Client& client = TheClient();
    const auto found = client.requests.find(id_);
    return found == client.requests.end() ? NoReply() : found->second.reply;
}

Progress Request::Sent() const {
    const Client& client = TheClient();
    if (!client.backend || reply().status != Status::pending) return {};
    return client.backend->Sent(id_);
}

// Ignored once the request is done, so check IsDone first if the reply must not be missed. A
// second call replaces the earlier callback.
void Request::OnDone(std::function<void(const Reply&)> done) {
    const auto found = TheClient().requests.find(id_);
    if (found != TheClient().requests.end() && found->second.reply.status == Status::pending) {
        found->second.onDone = std::move(done);
    }
}

void Request::Cancel() {
    Client& client = TheClient();
    // Ends the request here first, then stops the transfer; a finished request skips both. The
    // callback is not run.
    if (End(client, id_, Reply::Failure(Status::cancelled))) client.Transport().Cancel(id_);
}

Request Send(Outgoing outgoing) {
    Client& client = TheClient();
    const std::uint64_t id = client.nextId++;
    // The entry and the count are in place before the transport hears of the id. The default Reply
    // makes the request pending.
    client.requests.emplace(id, Tracked{Reply{}, std::string(outgoing.method == Method::get ? "GET " : "POST ") +
                                                     LoggableAddress(outgoing.url)});
    client.inFlight += 1;
    client.Transport().Start(id, outgoing);
    return Request(id);
}

Request Get(std::string url, Limits limits) {
    return Send({Method::get, std::move(url), {}, limits, {}});
}

Request Post(std::string url, const Form& form, Limits limits) {
    return Send({Method::post, std::move(url), EncodeForm(form), limits, {}});
}

Request Post(std::string url, std::string body, std::string contentType, Limits limits) {
    return Send({Method::post, std::move(url), std::move(body), limits, std::move(contentType)});
}

Request Upload(std::string url, std::filesystem::path file, std::string contentType, Limits limits) {
    return Send({Method::post, std::move(url), {}, limits, std::move(contentType), std::move(file)});
}

void Poll() {
    Client& client = TheClient();
    // With nothing in flight this returns early and does not create a transport.
    if (client.inFlight == 0 || !client.backend) return;
    client.backend->Poll(Deliver);
}

std::size_t InFlight() { return TheClient().inFlight; }

// Pending requests end as `cancelled` without running their callbacks, and their handles stay
// usable. Passing null makes the next Send create the curl transport.
void UseBackend(std::unique_ptr<Backend> backend) {
    Client& client = TheClient();
    // End changes entries but neither adds nor removes any, so the loop over the map stays valid.
    for (auto& [id, tracked] : client.requests) {
        if (End(client, id, Reply::Failure(Status::cancelled, "transport changed")) && client.backend) {
            client.backend->Cancel(id);
        }
    }
    client.backend = std::move(backend);
}

// The returned reference is good only until the next UseBackend, which destroys this backend.
ScriptedBackend& UseScripted(ScriptedBackend::Responder responder) {
    auto backend = std::make_unique<ScriptedBackend>(std::move(responder));
    ScriptedBackend& scripted = *backend;
    UseBackend(std::move(backend));
    return scripted;
}

// Requests still start normally and fail with `why` at the next Poll, not inside Send, so callers
// see the same order of events as with a real transport.
ScriptedBackend& UseOffline(std::string why) {
    return UseScripted([why = std::move(why)](const Outgoing&) { return std::optional(Reply::Failure(Status::failed, why)); });
}

} // namespace engine::web
