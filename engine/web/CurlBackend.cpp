// The real transport: one libcurl multi handle, advanced without blocking from Poll() on the
// main thread. The reply-size cap is enforced while the body arrives, so an endless or huge
// reply costs at most the cap in memory.
#include <curl/curl.h>

#include <cstdio>
#include <memory>
#include <system_error>
#include <unordered_map>

#include "engine/web/WebBackend.h"

namespace engine::web {

namespace {

// State of one transfer. libcurl's callbacks hold its raw address, so it must stay in place until
// the easy handle is cleaned up.
struct Transfer {
    std::uint64_t id = 0;
    std::size_t maxBytes = 0;
    bool overCap = false;
    std::string body;
    curl_slist* headers = nullptr;  // the request's own, freed with it
    std::FILE* upload = nullptr;     // the body's file, when it is read as it goes out
    Progress sent;
};

// Feeds libcurl the next piece of the file. Returning 0 would mean a normal end of the body, so a
// read error has to be told apart with ferror and reported as an abort.
std::size_t ReadUpload(char* into, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    if (!transfer.upload) return CURL_READFUNC_ABORT;
    const std::size_t got = std::fread(into, 1, size * count, transfer.upload);
    return got == 0 && std::ferror(transfer.upload) ? CURL_READFUNC_ABORT : got;
}

// libcurl passes the download figures first, which are ignored here. A return value other than 0
// would abort the transfer.
int NoteProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded) {
    auto& transfer = *static_cast<Transfer*>(user);
    transfer.sent = {static_cast<std::uint64_t>(uploaded), static_cast<std::uint64_t>(uploadTotal)};
    return 0;
}

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // A reply of exactly maxBytes still passes. With a cap of 65536 and 60000 bytes held, a chunk
    // of 6000 is refused whole and nothing of it is stored.
    if (transfer.body.size() + bytes > transfer.maxBytes) {
        transfer.overCap = true;
        return 0;  // ends the transfer with a write error
    }
    transfer.body.append(data, bytes);
    return bytes;
}

// Rounds to the nearest millisecond: 0.25 gives 250. Zero or negative limits become 1, because
// libcurl takes a 0 as "use the default", which for the total time is no limit at all.
long Milliseconds(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 1; }

// Turns libcurl's result into a Reply, moving the body out of the transfer, so it can run only
// once for each. The HTTP code stays 0 when no response arrived.
Reply Finish(CURL* easy, CURLcode result, Transfer& transfer) {
    long httpCode = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &httpCode);
    const int code = static_cast<int>(httpCode);
    // Checked before the other results: stopping in Collect makes libcurl report a write error,
    // which would otherwise come out as a plain `failed`. The second test covers a size that
    // libcurl itself refused.
    if (transfer.overCap || result == CURLE_FILESIZE_EXCEEDED) {
        return Reply::Failure(Status::tooLarge, "reply over " + std::to_string(transfer.maxBytes) + " bytes", code);
    }
    if (result == CURLE_OPERATION_TIMEDOUT) return Reply::Failure(Status::timedOut, curl_easy_strerror(result), code);
    if (result != CURLE_OK) return Reply::Failure(Status::failed, curl_easy_strerror(result), code);
    // A redirect that was not followed, such as a 302 with maxRedirects 0, ends here too.
    if (code < 200 || code > 299) {
        Reply reply = Reply::Failure(Status::httpError, "HTTP " + std::to_string(code), code);
        reply.body = std::move(transfer.body);
        return reply;
    }
    return Reply::Ok(std::move(transfer.body), code);
}

class CurlBackend : public Backend {
public:
    CurlBackend() {
        // The static makes the process-wide setup run once, however many backends are created.
        static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        (void)initialised;
        multi_ = curl_multi_init();
    }
    ~CurlBackend() override {
        // Transfers still open are dropped without a reply. Each easy handle leaves the multi
        // handle before it is cleaned up, and the multi handle goes last.
        for (auto& [easy, transfer] : transfers_) {
            curl_multi_remove_handle(multi_, easy);
            curl_easy_cleanup(easy);
            Release(*transfer);
        }
        curl_multi_cleanup(multi_);
    }

    void Start(std::uint64_t id, const Outgoing& request) override {
        CURL* easy = curl_easy_init();
        auto transfer = std::make_unique<Transfer>();
        transfer->id = id;
        transfer->maxBytes = request.limits.maxReplyBytes;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(request.limits.connectSeconds));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(request.limits.totalSeconds));
        // Lets libcurl refuse a reply whose declared length is too big before its body is read;
        // Collect covers replies that declare none.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.limits.maxReplyBytes));
        if (request.limits.maxRedirects > 0) {
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(request.limits.maxRedirects));
        }
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
        // The map later takes over the unique_ptr, not the object, so this address stays good
        // through the move and any rehash.
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
        if (request.method == Method::post && !request.bodyFile.empty()) {
            // A file that cannot be read ends the transfer at its first read, as a failure.
            std::error_code error;
            const auto size = std::filesystem::file_size(request.bodyFile, error);
            transfer->upload = error ? nullptr : std::fopen(request.bodyFile.c_str(), "rb");
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_READFUNCTION, ReadUpload);
            curl_easy_setopt(easy, CURLOPT_READDATA, transfer.get());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(error ? 0 : size));
            // libcurl leaves progress reports off by default; without this NoteProgress would not
            // be called and Sent would stay at 0.
            curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, NoteProgress);
            curl_easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
            // The body goes at once, without waiting for the server's "100 Continue".
            transfer->headers = curl_slist_append(transfer->headers, "Expect:");
        } else if (request.method == Method::post) {
            // The size has to be set before the copy: libcurl then copies that many bytes, zero
            // bytes included, instead of stopping at the first zero. The copy also frees the
            // transfer from the lifetime of `request`.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        }
        // With no content type given, libcurl labels a POST as a URL-encoded form.
        if (request.method == Method::post && !request.contentType.empty())
            transfer->headers = curl_slist_append(transfer->headers, ("Content-Type: " + request.contentType).c_str());
        // libcurl keeps a pointer to this list rather than a copy, so the list is freed only after
        // the easy handle.
        if (transfer->headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
        byId_[id] = easy;
        transfers_[easy] = std::move(transfer);
        curl_multi_add_handle(multi_, easy);
    }

    // An unknown or finished id gives zeros. The `at` relies on Start and Drop changing both maps
    // together.
    Progress Sent(std::uint64_t id) const override {
        const auto found = byId_.find(id);
        return found == byId_.end() ? Progress{} : transfers_.at(found->second)->sent;
    }

    // `finished` is not called for a cancelled id; the caller has to settle the request itself.
    void Cancel(std::uint64_t id) override {
        const auto found = byId_.find(id);
        if (found == byId_.end()) return;
        Drop(found->second);
    }

    // One non-blocking step. Several transfers can end in the same step, so the loop empties the
    // whole message queue.
    void Poll(const Finished& finished) override {
        if (transfers_.empty()) return;
        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            CURL* easy = message->easy_handle;
            // The result and id are copied out because the message and the transfer are both gone
            // after Drop.
            const CURLcode result = message->data.result;
            Transfer& transfer = *transfers_.at(easy);
            const std::uint64_t id = transfer.id;
            Reply reply = Finish(easy, result, transfer);
            // Dropping before the callback means the callback finds both maps consistent and may
            // start or cancel other requests.
            Drop(easy);
            finished(id, std::move(reply));
        }
    }

private:
    static void Release(Transfer& transfer) {
        curl_slist_free_all(transfer.headers);
        if (transfer.upload) std::fclose(transfer.upload);
    }

    // The order matters: libcurl lets go of the handle before its headers and file are released,
    // and the id is read from the transfer before its entry is erased.
    void Drop(CURL* easy) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        Release(*transfers_.at(easy));
        byId_.erase(transfers_.at(easy)->id);
        transfers_.erase(easy);
    }

    CURLM* multi_ = nullptr;
    std::unordered_map<CURL*, std::unique_ptr<Transfer>> transfers_;
    std::unordered_map<std::uint64_t, CURL*> byId_;
};

} // namespace

std::unique_ptr<Backend> MakeCurlBackend() { return std::make_unique<CurlBackend>(); }

} // namespace engine::web
