/*
 * Takes a deflated run record over HTTP and puts it in the verification queue, answering with the
 * job number. Receive works from cheap to costly: the query fields, content type and device
 * allowance are settled before the body is read, then the body is collected under a size bound,
 * its header checked and the record enqueued. Refusals that leave body bytes unread also close the
 * connection, while later ones leave it open.
 */
#include "server/score/RunRecords.h"

#include <spdlog/spdlog.h>

#include "server/score/WallClock.h"

#include "server/score/Refusal.h"
#include "server/score/ScoreFields.h"

namespace score {
namespace {

// A zlib stream's two header bytes: deflate, and a check value that makes them a multiple of 31.
bool HasDeflateHeader(std::string_view body) {
    // For example, bytes 0x78 0x9C pass: the low four bits are 8, the high four are 7, and 120 *
    // 256 + 156 = 30876 = 31 * 996.
    if (body.size() < 2) return false;
    const auto method = static_cast<unsigned char>(body[0]), flags = static_cast<unsigned char>(body[1]);
    return (method & 0x0F) == 8 && (method >> 4) <= 7 && (method * 256 + flags) % 31 == 0;
}

} // namespace

RunRecords::RunRecords(VerifyStoreHandle& queue, RecordOptions options)
    : queue_(queue), options_(options), devices_(options.perDevice) {}

void RunRecords::Install(http::HttpServer& server) {
    server.PostStreamed(kRunRecordPath, {options_.maxBytes, options_.timeout},
                        [this](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& reader) { Receive(request, response, reader); });
}

void RunRecords::Receive(const httplib::Request& request, httplib::Response& response,
                         const httplib::ContentReader& reader) {
    // Refusals before the body is read close the connection: what was sent stays unread.
    const auto refuseUnread = [&](int status, std::string_view reason) {
        Refuse(response, status, reason);
        response.set_header("Connection", "close");
    };
    const std::size_t query = request.target.find('?');
    const auto fields = form::Decode(query == std::string::npos ? "" : std::string_view(request.target).substr(query + 1));
    if (!fields) return refuseUnread(400, "malformed query");
    const std::string* device = form::Find(*fields, "idUser");
    const std::string* claim = form::Find(*fields, "score");
    if (!device || !claim) return refuseUnread(400, "the query needs idUser and score");
    if (!IsDeviceId(*device)) return refuseUnread(400, "bad idUser");
    const auto score = ReadDecimal(*claim, kMaxScore);
    if (!score) return refuseUnread(400, "bad score");
    // An exact comparison, so a type with parameters after it is refused too.
    if (request.get_header_value("Content-Type") != kRecordType)
        return refuseUnread(415, std::string("the body must be ") + kRecordType);
    // Counted after the field checks, so malformed requests use none of the device's allowance; a
    // record refused further down has already used some.
    if (!devices_.Allow(*device)) return refuseUnread(429, "too many records from this device");

    std::string record;
    bool tooLarge = false;
    const bool whole = reader([&](const char* data, std::size_t length) {
        // Checked before appending, so the buffer never exceeds the bound: with 65536 allowed,
        // 65000 held and 1000 arriving, reading stops. The assignment sets the flag and its
        // negation returns false, which ends the read.
        if (record.size() + length > options_.maxBytes) return !(tooLarge = true);
        record.append(data, length);
        return true;
    });
    // Tested before `whole`, because stopping the read also makes the reader report failure.
    if (tooLarge) return refuseUnread(413, "record over " + std::to_string(options_.maxBytes) + " bytes");
    if (!whole) return refuseUnread(400, "the record did not arrive whole");
    if (!HasDeflateHeader(record)) return Refuse(response, 400, "the body is not a deflated record");

    const auto queue = queue_.Get();
    if (!queue) return Refuse(response, 503, "database unavailable");
    try {
        const std::int64_t job = queue->Enqueue(*device, *score, record, WallMicros());
        spdlog::info("run record {} queued, {} bytes", job, record.size());
        response.set_content(std::to_string(job), kText);
    } catch (const StoreError& error) {
        spdlog::error("run record not queued: {}", error.what());
        Refuse(response, 503, "not queued");
    }
}

} // namespace score
