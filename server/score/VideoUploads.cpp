/*
 * Receives videos over HTTP and stores them on disk. Receive checks the headers and the sender's
 * allowance first, then streams the body into a ".part" file while it collects the first four
 * bytes for the WebM check. Only a body that arrived whole, carried the magic and was written and
 * closed without error is renamed to ".webm"; otherwise the partial file is removed and the client
 * gets an error status. The reply to a stored video is its id as plain text.
 */
#include "server/score/VideoUploads.h"

#include <array>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <string_view>
#include <system_error>

#include <spdlog/spdlog.h>

#include "server/score/Refusal.h"

namespace score {
namespace {

// Every WebM file starts with the EBML magic.
constexpr std::string_view kWebmMagic("\x1A\x45\xDF\xA3", 4);

// 32 hex digits from the system's random source: not guessable from other uploads' ids.
std::string NewId() {
    // One random source serves all request threads, so the lock lets one id be drawn at a time.
    static std::mutex mutex;
    static std::random_device source;
    std::lock_guard lock(mutex);
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Eight hex digits and the closing zero; four rounds make the 32 digits.
        char part[9];
        std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
        id += part;
    }
    return id;
}

bool IsVideoType(const std::string& contentType) {
    // Parameters are cut off, so "video/webm;codecs=vp9" compares as "video/webm". Without a
    // semicolon, find gives npos and substr keeps the whole text.
    const std::string_view type = std::string_view(contentType).substr(0, contentType.find(';'));
    return type == kVideoType;
}

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

// The limiter reads options_, not the moved-from parameter, so options_ must stay declared before
// addresses_.
VideoUploads::VideoUploads(UploadOptions options) : options_(std::move(options)), addresses_(options_.perAddress) {
    std::filesystem::create_directories(options_.folder);
}

void VideoUploads::Install(http::HttpServer& server) {
    server.PostStreamed(kUploadPath, {options_.maxBytes, options_.timeout},
                        [this](const httplib::Request& request, httplib::Response& response,
                               const httplib::ContentReader& reader) { Receive(request, response, reader); });
}

void VideoUploads::Receive(const httplib::Request& request, httplib::Response& response,
                           const httplib::ContentReader& reader) {
    // Refusals before the body is read close the connection: what was sent stays unread.
    const auto refuseUnread = [&](int status, std::string_view reason) {
        Refuse(response, status, reason);
        response.set_header("Connection", "close");
    };
    if (!IsVideoType(request.get_header_value("Content-Type")))
        return refuseUnread(415, std::string("the body must be ") + kVideoType);
    if (!request.has_header("Content-Length")) return refuseUnread(411, "a video needs a Content-Length");
    if (!addresses_.Allow(request.remote_addr)) return refuseUnread(429, "too many uploads from this address");

    const std::string id = NewId();
    const std::filesystem::path part = options_.folder / (id + ".part");
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(part.c_str(), "wb"));
    if (!file) {
        spdlog::error("video not stored: cannot create {}", part.string());
        return refuseUnread(503, "video not stored");
    }
    std::string head;  // the first bytes, until the magic can be checked
    std::size_t received = 0;
    bool badHeader = false, writeFailed = false;
    const bool whole = reader([&](const char* data, std::size_t length) {
        if (head.size() < kWebmMagic.size()) {
            // A piece may be shorter than the magic: with pieces of 3 and 5 bytes, head takes 3
            // and then 1, and is compared only once it holds 4.
            head.append(data, std::min(length, kWebmMagic.size() - head.size()));
            // Returning false makes the reader stop, so the rest of a wrong body is not received.
            if (head.size() == kWebmMagic.size() && head != kWebmMagic) return !(badHeader = true);
        }
        received += length;
        if (std::fwrite(data, 1, length, file.get()) != length) return !(writeFailed = true);
        return true;
    });
    // Closing flushes buffered bytes, so a full disk may show only here. release() keeps the
    // deleter from closing the file a second time.
    const bool closed = std::fclose(file.release()) == 0;
    std::error_code ignored;
    // The last test also catches a body that ended before four bytes had come.
    if (!whole || badHeader || writeFailed || !closed || head != kWebmMagic) {
        std::filesystem::remove(part, ignored);
        if (badHeader || (whole && head != kWebmMagic)) return refuseUnread(415, "the body is not a WebM video");
        if (writeFailed || !closed) {
            spdlog::error("video not stored: writing {} failed", part.string());
            return refuseUnread(503, "video not stored");
        }
        return refuseUnread(400, "the video did not arrive whole");
    }
    // Both names are in one folder, so the rename moves no data and a ".webm" name never shows a
    // half-written video.
    std::filesystem::rename(part, options_.folder / (id + ".webm"), ignored);
    if (ignored) {
        std::filesystem::remove(part, ignored);
        return Refuse(response, 503, "video not stored");
    }
    spdlog::info("video {} stored, {} bytes", id, received);
    response.set_content(id, kText);
}

} // namespace score
