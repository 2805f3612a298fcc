#pragma once
// Gameplay videos sent by the game: POST /UploadVideo.php with a WebM body, written to disk
// piece by piece as it arrives (never held whole in memory), kept under a new random id
// that the reply carries. The body's size is capped and its first bytes must be a WebM
// header; uploads are limited per client address.
#include <cstddef>
#include <filesystem>
#include <string>

#include "server/common/HttpServer.h"
#include "server/common/RateLimiter.h"

namespace score {

inline constexpr const char* kUploadPath = "/UploadVideo.php";
inline constexpr const char* kVideoType = "video/webm";

struct UploadOptions {
    std::filesystem::path folder = "videos";
    std::size_t maxBytes = 64u << 20;
    std::chrono::milliseconds timeout{120000};  // for one whole upload
    http::RateLimit perAddress{3, 600};
};

class VideoUploads {
public:
    // Creates the folder; throws std::filesystem::filesystem_error when it cannot.
    explicit VideoUploads(UploadOptions options);

    // Installs the route; the uploads must outlive the server.
    void Install(http::HttpServer& server);

private:
    void Receive(const httplib::Request& request, httplib::Response& response,
                 const httplib::ContentReader& reader);

    UploadOptions options_;
    http::RateLimiter addresses_;
};

} // namespace score
