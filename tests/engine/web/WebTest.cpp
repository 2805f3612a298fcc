// The web client: encoding, the real transport against loopback servers (limits, failures,
// redirects, cancelling), the scripted backend, and delivery through the game loop.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/web/Web.h"
#include "engine/web/WebBackend.h"
#include "tests/engine/LoopFixture.h"
#include "tests/engine/web/LoopbackHttp.h"

namespace {

using namespace std::chrono_literals;
using engine::web::Limits;
using engine::web::Reply;
using engine::web::Status;

// Polls as the loop would, every few milliseconds, until the request is done or `seconds`
// of real time pass; returns the time it took.
double PollUntilDone(const engine::web::Request& request, double seconds = 5) {
    // The time starts on entry here, so a request begun earlier has already spent a little more
    // than the value returned.
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::duration<double>(seconds);
    // Running out of time is not reported: the loop just ends, and the caller's own checks on the
    // reply must notice an unfinished request.
    while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
        engine::web::Poll();
        std::this_thread::sleep_for(2ms);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

class RealTransport : public testing::Test {
protected:
    // The scripted tests leave their backend installed, so each of these tests picks the real
    // transport again before its first request.
    RealTransport() { engine::web::UseBackend(nullptr); }
    webtest::AnsweringServer server;
};

TEST(WebEncoding, PercentEncodesEveryByteButTheUnreservedOnes) {
    // Bytes are encoded one by one, so a two-byte character such as \xc3\xa9 becomes two escapes,
    // %C3%A9. The nul case passes its length because a string built from a plain literal would
    // stop at the nul.
    const struct {
        std::string in, out;
    } cases[] = {
        {"Az09-._~", "Az09-._~"},
        {"a b+c", "a%20b%2Bc"},
        {"x=1&y=2;3", "x%3D1%26y%3D2%3B3"},
        {"\xc3\xa9/\xe6\x97\xa5", "%C3%A9%2F%E6%97%A5"},
        {std::string("nul\0!", 5), "nul%00%21"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::web::PercentEncode(c.in), c.out) << c.in;
    // Names are encoded like values, so the & in "a&b" cannot split the pair, and an empty value
    // still keeps its equals sign.
    EXPECT_EQ(engine::web::EncodeForm({{"table", "t"}, {"name", "Ann Lee"}, {"a&b", ""}}), "table=t&name=Ann%20Lee&a%26b=");
}

TEST(WebEncoding, LogLinesLeaveTheQueryOut) {
    EXPECT_EQ(engine::web::LoggableAddress("http://h/geo/xml?latlng=1.23,4.56&key=SECRET"), "http://h/geo/xml");
    EXPECT_EQ(engine::web::LoggableAddress("http://h/p#frag"), "http://h/p");
}

TEST_F(RealTransport, GetsTextAndPostsTheFormInItsOrder) {
    // Only the value is encoded; encoding the whole address would also escape the ? and = that
    // give the query its shape.
    const auto get = engine::web::Get(server.Url("/echo?q=") + engine::web::PercentEncode("a b"));
    const auto post = engine::web::Post(server.Url("/echo"), {{"z", "1"}, {"a", "x y&z"}, {"m", ""}});
    // Requests count as in flight from the call itself, before any Poll.
    EXPECT_EQ(engine::web::InFlight(), 2u);
    PollUntilDone(get);
    PollUntilDone(post);
    ASSERT_TRUE(get.reply().ok()) << get.reply().error;
    EXPECT_EQ(get.reply().text(), "GET /echo?q=a%20b");
    ASSERT_TRUE(post.reply().ok()) << post.reply().error;
    // The server answers with the content type, a bar and the raw body. The fields arrive as z, a,
    // m, so they were not sorted.
    EXPECT_EQ(post.reply().text(), "application/x-www-form-urlencoded|z=1&a=x%20y%26z&m=");
    EXPECT_EQ(post.reply().httpCode, 200);
    EXPECT_EQ(engine::web::InFlight(), 0u);
}

TEST_F(RealTransport, EachFailureEndsInItsStateWithEmptyText) {
    const webtest::SilentServer silent;
    const std::string nowhere = "http://127.0.0.1:" + std::to_string(webtest::ClosedPort()) + "/x";
    const Limits shortWait{5, 0.5, 64 * 1024, 0};
    // httpCode keeps the last status received and is 0 when no response came. From /hop/4 three
    // redirects lead to /hop/1, whose own 302 is one too many. The chunked body announces no
    // length, so its size shows only as the bytes arrive.
    const struct {
        std::string url;
        Limits limits;
        Status status;
        int httpCode;
    } cases[] = {
        {server.Url("/status500"), {}, Status::httpError, 500},
        {server.Url("/hop/1"), {}, Status::httpError, 302},  // no redirects allowed
        {server.Url("/hop/4"), {5, 20, 1024, 3}, Status::failed, 302},
        {server.Url("/sized?bytes=65537"), {}, Status::tooLarge, 200},
        {server.Url("/sized?bytes=10000000&chunked=1"), {}, Status::tooLarge, 200},
        {silent.Url("/stalled"), shortWait, Status::timedOut, 0},
        {nowhere, {}, Status::failed, 0},
        {"ftp://127.0.0.1/file", {}, Status::failed, 0},
        {"not an address", {}, Status::failed, 0},
    };
    for (const auto& c : cases) {
        const auto request = engine::web::Get(c.url, c.limits);
        PollUntilDone(request);
        EXPECT_EQ(request.reply().status, c.status) << c.url << ": " << request.reply().error;
        EXPECT_EQ(request.reply().httpCode, c.httpCode) << c.url;
        // This holds even for /status500, which does send a body: an error page can never be taken
        // for an answer.
        EXPECT_EQ(request.reply().text(), "") << c.url;
    }
}

TEST_F(RealTransport, TheLimitsHoldAtTheirEdges) {
    // 65536 bytes is the most the default limits let through; one more byte is tooLarge in the
    // test above.
    const auto exact = engine::web::Get(server.Url("/sized?bytes=65536&chunked=1"));
    // /hop/3 needs exactly three redirects, by way of 2 and 1 to 0, which is all that this limit
    // allows.
    const auto hops = engine::web::Get(server.Url("/hop/3"), {5, 20, 1024, 3});
    PollUntilDone(exact);
    PollUntilDone(hops);
    EXPECT_EQ(exact.reply().status, Status::ok);
    EXPECT_EQ(exact.reply().body.size(), 65536u);
    EXPECT_EQ(hops.reply().text(), "arrived");
}

TEST_F(RealTransport, AStalledServerIsLeftWithinTheTotalLimit) {
    const webtest::SilentServer silent;
    const auto request = engine::web::Post(silent.Url("/PostScore"), {{"a", "1"}}, {5, 1.0, 1024, 0});
    // The wait of 10 seconds is far longer than the request's limit of 1, so it is the transfer
    // that ends the loop and the time measured is its own.
    const double took = PollUntilDone(request, 10);
    EXPECT_EQ(request.reply().status, Status::timedOut);
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 3.0);
}

TEST_F(RealTransport, CancellingOrDroppingAHandleEndsOnlyThatTransfer) {
    const webtest::SilentServer silent;
    auto stalled = engine::web::Get(silent.Url("/a"));
    {
        // Leaving the block destroys the only handle to this request, which must end its transfer
        // without touching the other two.
        auto dropped = engine::web::Get(silent.Url("/b"));
        engine::web::Poll();
    }
    const auto answered = engine::web::Get(server.Url("/text"));
    engine::web::Poll();
    stalled.Cancel();
    // Cancel takes effect at once; no Poll is needed to see it.
    EXPECT_TRUE(stalled.IsDone());
    EXPECT_EQ(stalled.reply().status, Status::cancelled);
    PollUntilDone(answered);
    EXPECT_EQ(answered.reply().text(), "hello");
    EXPECT_EQ(engine::web::InFlight(), 0u);
    stalled.Cancel();  // twice is harmless
    const engine::web::Request none;
    EXPECT_FALSE(none.valid());
    EXPECT_TRUE(none.IsDone());  // a wait on no request never hangs
}

TEST_F(RealTransport, ManyRequestsAtOnceAllArrive) {
    std::vector<engine::web::Request> requests;
    // The vector relocates its handles as it grows, and the transfers already started must survive
    // that.
    for (int i = 0; i < 40; ++i) requests.push_back(engine::web::Get(server.Url("/echo?n=" + std::to_string(i))));
    // Each Poll serves all the requests, so waiting for them in turn does not run them in turn.
    for (const auto& request : requests) PollUntilDone(request);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(requests[i].reply().text(), "GET /echo?n=" + std::to_string(i));
}

TEST(ScriptedWeb, RepliesArriveAtThePollAfterTheyAreGiven) {
    // A reply returned here is kept for the next Poll; nullopt leaves the request held until the
    // test answers it.
    auto& web = engine::web::UseScripted([](const engine::web::Outgoing& out) -> std::optional<Reply> {
        if (out.url.ends_with("/held")) return std::nullopt;
        return Reply::Ok("for " + out.url);
    });
    const auto quick = engine::web::Get("http://scripted/quick");
    const auto held = engine::web::Post("http://scripted/held", {{"k", "v w"}});
    EXPECT_FALSE(quick.IsDone());
    engine::web::Poll();
    EXPECT_EQ(quick.reply().text(), "for http://scripted/quick");
    EXPECT_FALSE(held.IsDone());
    // Held lists positions in the order of sending: quick was 0, so this request is 1.
    ASSERT_EQ(web.Held(), std::vector<std::size_t>{1});
    EXPECT_EQ(web.sent()[1].body, "k=v%20w");
    EXPECT_TRUE(web.Answer(1, Reply::Failure(Status::timedOut)));
    // A request takes one answer. The second is refused and does not replace the first, although
    // no Poll has delivered that yet.
    EXPECT_FALSE(web.Answer(1, Reply::Ok("twice")));
    engine::web::Poll();
    EXPECT_EQ(held.reply().status, Status::timedOut);
    EXPECT_TRUE(web.Held().empty());
}

TEST(ScriptedWeb, TheDoneCallbackRunsOnceInThePollThatEndsTheRequest) {
    auto& web = engine::web::UseScripted();
    std::vector<std::string> seen;
    auto first = engine::web::Get("http://scripted/a");
    auto second = engine::web::Get("http://scripted/b");
    first.OnDone([&](const Reply& reply) {
        seen.push_back(std::string(reply.text()));
        // Assigning to second drops the handle of /b, which cancels that request, and its callback
        // must stay silent.
        second = engine::web::Get("http://scripted/c");  // replacing a handle from inside is safe
    });
    second.OnDone([&](const Reply&) { seen.push_back("never: cancelled"); });
    web.Answer(0, Reply::Ok("one"));
    engine::web::Poll();
    // A second Poll would show a callback that ran again.
    engine::web::Poll();
    EXPECT_EQ(seen, std::vector<std::string>{"one"});
    // Request 0 was answered and 1 cancelled, which leaves 2, the one sent from inside the
    // callback.
    EXPECT_EQ(web.Held(), std::vector<std::size_t>{2});
}

TEST(ScriptedWeb, ChangingTheBackendCancelsWhatIsInFlight) {
    engine::web::UseScripted();
    const auto held = engine::web::Get("http://scripted/x");
    engine::web::UseScripted();
    // The old request ends during the change itself, without a Poll.
    EXPECT_EQ(held.reply().status, Status::cancelled);
    EXPECT_EQ(engine::web::InFlight(), 0u);
}

class WebInTheLoop : public enginetest::LoopTest {};

TEST_F(WebInTheLoop, EachFrameDeliversTheRepliesBeforeTheGameRuns) {
    auto& web = engine::web::UseScripted();
    const auto request = engine::web::Get("http://scripted/board");
    RunFrames(3);
    EXPECT_FALSE(request.IsDone());
    web.Answer(0, Reply::Ok("row"));
    // The test never calls Poll: the frame does, and one frame is enough.
    RunFrames(1);
    EXPECT_EQ(request.reply().text(), "row");
}

} // namespace
