/*
 * Holds one packed run record until a score post that covers it has succeeded, then posts it and
 * logs the outcome. The record moves from the waiting slot into the request, which stays in a list
 * while it runs. Both live in one static object, so a reset clears them together.
 */
#include "online/RunRecordPost.h"

#include <optional>
#include <vector>

#include "core/Modules.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/web/Web.h"

namespace online {
namespace {

struct Waiting {
    std::string packed;
    int score = 0;
};

struct RecordPosts {
    std::optional<Waiting> waiting;
    std::vector<engine::web::Request> sent; // kept until they end: dropping one cancels it
};

RecordPosts& Posts() {
    static RecordPosts posts;
    return posts;
}

void Send(Waiting record) {
    // Without a store or a device identifier the record is dropped, as the service could not tell
    // whose it is.
    if (!Modules::store) return;
    const std::string device = engine::device::Identifier(*Modules::store);
    if (device == "Null") return;
    // The body is the packed record alone, so the user and score travel in the query.
    const std::string address = Modules::linkPostRunRecord + "?" +
                                engine::web::EncodeForm({{"idUser", device}, {"score", std::to_string(record.score)}});
    engine::web::Limits limits;
    limits.maxReplyBytes = 1024;
    engine::web::Request request = engine::web::Post(address, std::move(record.packed), "application/octet-stream", limits);
    request.OnDone([](const engine::web::Reply& reply) {
        if (reply.ok())
            engine::log::Info("run record queued for verification as job {}", reply.body.substr(0, 20));
        else
            engine::log::Info("run record not sent: {} {}", engine::web::StatusName(reply.status),
                              reply.body.empty() ? reply.error : reply.body.substr(0, 80));
    });
    std::vector<engine::web::Request>& sent = Posts().sent;
    // Ended requests are removed at the next send, not in their own callback, which would destroy
    // a request while it is still calling.
    std::erase_if(sent, [](const engine::web::Request& r) { return r.IsDone(); });
    sent.push_back(std::move(request));
}

} // namespace

void PostRecordAfterBest(std::string packed, int score) { Posts().waiting = Waiting{std::move(packed), score}; }

void SendRecordIfPosted(int score) {
    std::optional<Waiting>& waiting = Posts().waiting;
    // With 1200 waiting, a post that carried 1000 leaves the record in place and one that carried
    // 1200 releases it.
    if (!waiting || waiting->score > score) return;
    Waiting record = std::move(*waiting);
    waiting.reset();
    Send(std::move(record));
}

void ResetRecordPost() { Posts() = RecordPosts{}; }

} // namespace online
