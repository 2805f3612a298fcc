// Video uploads against a real score-server process: what arrives is stored byte for byte
// under the id the reply names; everything refused leaves nothing on disk.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include <httplib.h>

#include "server/score/ScoreServerProcess.h"
#include "tests/support/RawHttp.h"
#include "tests/support/TempPath.h"

namespace {

// A WebM header and `size` bytes in all, varied so that a shifted or short copy shows.
std::string WebmBody(std::size_t size) {
    // The explicit length takes exactly these four bytes, so a `size` below 4 still gives a body
    // of 4.
    std::string body("\x1A\x45\xDF\xA3", 4);
    // Byte 4 is 31676 >> 3 = 3959, cut to 119, and byte 5 is 39595 >> 3 = 4949, cut to 85.
    // Neighbours differ, so a lost or doubled block does not go unseen as it would in a constant
    // fill.
    for (std::size_t i = body.size(); i < size; ++i) body += static_cast<char>((i * 7919) >> 3);
    return body;
}

// A file that cannot be opened reads as an empty string, so comparing it with an uploaded body
// fails instead of throwing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Only the head: the caller decides how much body follows, if any, and so can declare more than it
// sends.
std::string UploadHead(std::size_t length) {
    return "POST /UploadVideo.php HTTP/1.1\r\nHost: x\r\nContent-Type: video/webm\r\nContent-Length: " +
           std::to_string(length) + "\r\n\r\n";
}

struct VideoUploadTest : testing::Test {
    // Declared before `videos`, which is built from its path: members are initialised in this
    // order.
    testsupport::TempFolder folder{"uploads"};
    std::filesystem::path videos = folder.path() / "videos";

    // The database and the log lie beside the videos folder, not in it, so Stored() counts only
    // what uploads leave. The server lives as long as the returned pointer, so a test must keep
    // it.
    std::unique_ptr<score::ScoreServerProcess> Start(std::vector<std::string> extra = {}) {
        std::vector<std::string> arguments{"--db", (folder.path() / "scores.db").string(), "--videos", videos.string(),
                                           "--address-limit", "0"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        auto server = std::make_unique<score::ScoreServerProcess>(arguments, (folder.path() / "server.log").string());
        EXPECT_TRUE(server->Running());
        return server;
    }
    // Each call makes a client of its own, hence a new connection. Without a reply the result is
    // empty and must not be dereferenced.
    httplib::Result Upload(const score::ScoreServerProcess& server, const std::string& body,
                           const std::string& type = "video/webm", const std::string& path = "/UploadVideo.php") {
        httplib::Client client("127.0.0.1", server.Port());
        client.set_read_timeout(10);
        return client.Post(path.c_str(), body, type.c_str());
    }
    // Nothing in the fixture creates the folder, and the iterator throws if it is missing, so call
    // this only after Start(), with the server having made it.
    std::vector<std::filesystem::path> Stored() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(videos)) files.push_back(entry.path());
        return files;
    }
};

TEST_F(VideoUploadTest, AVideoIsStoredByteForByteUnderTheIdOfTheReply) {
    const auto server = Start({"--upload-limit", "0"});
    // Larger than the form routes' cap and than one read of the socket.
    const std::string body = WebmBody(3 << 20);
    const auto first = Upload(*server, body);
    // The same bytes again: an id derived from the content alone would repeat and fail the check
    // below.
    const auto second = Upload(*server, body);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->status, 200) << first->body;
    // The id is also the stored file's name, without its extension, so its form is checked before
    // a path is built from it.
    EXPECT_TRUE(std::regex_match(first->body, std::regex("[0-9a-f]{32}"))) << first->body;
    EXPECT_NE(first->body, second->body) << "each upload has an id of its own";
    EXPECT_EQ(ReadFile(videos / (first->body + ".webm")), body);
    EXPECT_EQ(Stored().size(), 2u) << "nothing else is left in the folder";
    EXPECT_TRUE(server->Logged("POST /UploadVideo.php 200"));
}

TEST_F(VideoUploadTest, RefusedUploadsAnswerAnErrorAndStoreNothing) {
    // The cap of 1 MB is 1 << 20 = 1048576 bytes here: one byte more is refused below, and exactly
    // that many are taken.
    const auto server = Start({"--upload-limit", "0", "--video-max-mb", "1"});
    struct Case {
        const char* what;
        std::string body, type, path;
        int status;
    };
    // The first case sends a good WebM body, so only its type can refuse it; the third differs
    // from a real header in the fourth byte alone. The form route's body is 9216 bytes, far below
    // the video cap, so its 413 comes from that route's own cap.
    const std::vector<Case> cases{
        {"another content type", WebmBody(1000), "video/mp4", "/UploadVideo.php", 415},
        {"a form", "table=useKorvantic", "application/x-www-form-urlencoded", "/UploadVideo.php", 415},
        {"not a WebM file", "\x1A\x45\xDF\xA4" + std::string(1000, 'x'), "video/webm", "/UploadVideo.php", 415},
        {"shorter than a header", "\x1A\x45", "video/webm", "/UploadVideo.php", 415},
        {"empty", "", "video/webm", "/UploadVideo.php", 415},
        // The form routes keep their own small cap although the server now reads large bodies.
        {"a large body on a form route", WebmBody(9 * 1024), "video/webm", "/PostScoreQV.php", 413},
    };
    for (const Case& c : cases) {
        const auto reply = Upload(*server, c.body, c.type, c.path);
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(reply->status, c.status) << c.what;
        EXPECT_TRUE(reply->body.starts_with("error")) << c.what << ": " << reply->body;
    }
    // Over the cap: refused on its declared size, before any of the body is read.
    EXPECT_TRUE(testsupport::Exchange(server->Port(), UploadHead((1 << 20) + 1)).starts_with("HTTP/1.1 413"));
    // Has to come before the last upload, which is accepted and leaves a file.
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(Upload(*server, WebmBody(1 << 20))->status, 200) << "a video of exactly the cap is taken";
}

TEST_F(VideoUploadTest, AChunkedBodyOnAFormRouteIsRefusedBeforeItIsRead) {
    const auto server = Start();
    httplib::Client client("127.0.0.1", server->Port());
    const std::string body(64 * 1024, 'n');
    // A content provider without a length makes httplib send the body chunked, with no
    // Content-Length. The 65536 bytes go in 16 pieces of 4096; the one at offset 61440 reaches the
    // end and calls done(), without which the client would go on asking for more.
    const auto reply = client.Post(
        "/PostScoreQV.php",
        [&](std::size_t offset, httplib::DataSink& sink) {
            sink.write(body.data() + offset, std::min<std::size_t>(4096, body.size() - offset));
            if (offset + 4096 >= body.size()) sink.done();
            return true;
        },
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    // 411 asks for a declared length, so the refusal rests on the missing header and not on the 64
    // KB sent.
    EXPECT_EQ(reply->status, 411);
}

TEST_F(VideoUploadTest, UploadsOverTheAddressLimitAreRefused) {
    // With 2/600 the first two uploads pass and the third gets 429. All three come from the
    // loopback address, so they share one allowance.
    const auto server = Start({"--upload-limit", "2/600"});
    EXPECT_EQ(Upload(*server, WebmBody(1000))->status, 200);
    EXPECT_EQ(Upload(*server, WebmBody(1000))->status, 200);
    const auto third = Upload(*server, WebmBody(1000));
    EXPECT_EQ(third->status, 429);
    EXPECT_TRUE(third->body.starts_with("error"));
    EXPECT_EQ(Stored().size(), 2u);
}

TEST_F(VideoUploadTest, AnUploadCutOffHalfWayLeavesNothingBehind) {
    const auto server = Start({"--upload-limit", "0"});
    // A raw socket, since the test has to stop in the middle of a body.
    const int sock = testsupport::Connect(server->Port());
    ASSERT_GE(sock, 0);
    // Declares 100000 bytes but sends 5000, so the server is left waiting for the other 95000.
    const std::string head = UploadHead(100000) + WebmBody(5000);
    // MSG_NOSIGNAL turns a connection already closed by the server into a failed send; otherwise
    // SIGPIPE would end the test program.
    ASSERT_EQ(::send(sock, head.data(), head.size(), MSG_NOSIGNAL), static_cast<ssize_t>(head.size()));
    // Gives the server time to read the first part before the connection closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(sock);
    // The server notices the closed connection and removes its partial file.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls for up to 5 s, as the server cleans up in its own time; the check after the loop
    // decides.
    while (!Stored().empty() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(Stored().empty());
    EXPECT_EQ(Upload(*server, WebmBody(1000))->status, 200) << "the server goes on serving";
}

} // namespace
