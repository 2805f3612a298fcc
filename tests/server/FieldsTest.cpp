// The pieces of the score server that need no network: forms, field checks, rate limits,
// offer records.
#include <gtest/gtest.h>

#include <tuple>

#include "server/common/CleanText.h"
#include "server/common/FormCodec.h"
#include "server/common/RateLimiter.h"
#include "server/score/Offers.h"
#include "server/score/PostWriter.h"
#include "server/score/ScoreFields.h"

namespace {

TEST(FormCodec, DecodesEscapesAndRefusesMalformedForms) {
    // A plus sign becomes a space and escapes become their bytes. The empty piece between the two
    // ampersands is skipped, whereas "empty=" is kept as a field with an empty value, and the
    // fields stay in the order they came.
    const auto fields = form::Decode("table=useKorvantic&name=Ann+B%3Bx%0A&&empty=&pct=%25");
    ASSERT_TRUE(fields);
    EXPECT_EQ(*fields, (form::Fields{{"table", "useKorvantic"}, {"name", "Ann B;x\n"}, {"empty", ""}, {"pct", "%"}}));
    // An empty form is a valid result with no fields, distinct from a refusal.
    EXPECT_EQ(form::Decode(""), form::Fields{});
    // In turn: bad hex digits, escapes cut short, no equals sign, an empty name, a repeated name,
    // and a bad escape inside a name.
    for (const char* bad : {"a=%zz", "a=%4", "a=%", "novalue", "=x", "a=1&a=2", "%zz=1"})
        EXPECT_FALSE(form::Decode(bad)) << bad;
    std::string many;
    // The loop runs up to and including kMaxFields, which makes one field too many. The names all
    // differ, so a repeated name cannot be the reason for the refusal.
    for (std::size_t i = 0; i <= form::kMaxFields; ++i) many += "k" + std::to_string(i) + "=1&";
    EXPECT_FALSE(form::Decode(many));
}

TEST(FormCodec, EncodeThenDecodeGivesTheFieldsBack) {
    // The byte FF is not valid UTF-8 and still has to survive, since the codec carries bytes and
    // leaves text checks to others. A literal plus must be escaped, or it would come back as a
    // space.
    const form::Fields fields{{"name", "a b&c=d;e\n\xFF%+"}, {"k~.-_", ""}, {"x", "Null"}};
    EXPECT_EQ(form::Decode(form::Encode(fields)), fields);
    EXPECT_EQ(form::Encode({{"a", "b c"}}), "a=b+c");
}

TEST(CleanText, KeepsValidTextAndCleansTheRest) {
    // Control characters and line separators become one space per character, while malformed input
    // becomes one replacement character, EF BF BD, per byte: two bytes give two marks and three
    // give three.
    const std::pair<std::string, std::string> cases[] = {
        {"Ann", "Ann"},
        {"a;b\nc\rd\te", "a b c d e"},
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},               // é t é
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                 // an overlong '/'
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}, // a surrogate
        {"\xE2\x80\xA8|\xC2\x85", " | "},                         // line separator, C1 next line
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                 // an emoji stays whole
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(text::CleanLine(in, 64), out) << in;
    // The limit counts bytes. The text has 2 + 4 = 6, and at 5 the whole emoji goes.
    EXPECT_EQ(text::CleanLine("ab\xF0\x9F\x98\x80", 5), "ab"); // never half a character
}

TEST(ScoreFields, NumbersCountriesDevicesAndLimits) {
    using score::ReadDecimal;
    EXPECT_EQ(ReadDecimal("0", 10), 0);
    // The upper bound is included: 2147483647 passes and 2147483648 is refused. Signs, spaces and
    // other notations are refused as well, so only plain digits get through.
    EXPECT_EQ(ReadDecimal("2147483647", score::kMaxScore), score::kMaxScore);
    for (const char* bad : {"", "-1", "+1", " 1", "1.5", "2147483648", "99999999999", "0x10"})
        EXPECT_FALSE(ReadDecimal(bad, score::kMaxScore)) << bad;
    EXPECT_EQ(score::ReadCountry("vn"), "VN");
    // "Null" in exactly this spelling is accepted as a country, but as a device id it is refused
    // below.
    EXPECT_EQ(score::ReadCountry("Null"), "Null");
    for (const char* bad : {"", "U", "USA", "U1", "null", "\xC3\xA9"}) EXPECT_FALSE(score::ReadCountry(bad)) << bad;
    // A device id may have 128 bytes but not 129, and must not be empty.
    EXPECT_TRUE(score::IsDeviceId(std::string(128, 'd')));
    for (const std::string& bad : {std::string(), std::string(129, 'd'), std::string("Null"), std::string("a\tb")})
        EXPECT_FALSE(score::IsDeviceId(bad)) << bad;
    // A null pointer means that no limit was sent.
    EXPECT_EQ(score::ReadLimit(nullptr), 30);
}

TEST(ScoreFields, APostNeedsEveryFieldAndTheScoreTable) {
    form::Fields post{{"table", "useKorvantic"}, {"idUser", "d"}, {"name", "N"}, {"avatar", "Null"}, {"score", "5"},
                      {"country", "de"}, {"win", "1"}, {"lose", "2"}, {"fail", "3"}};
    const auto row = score::ReadPost(post);
    ASSERT_TRUE(row.value) << row.refusal;
    EXPECT_EQ(row.value->country, "DE");
    EXPECT_EQ(row.value->win + row.value->lose + row.value->fail, 6);
    // Each pass drops one field from a fresh copy, and the refusal must name that field. This
    // includes the table, which is reported as missing and not as unknown.
    for (std::size_t i = 0; i < post.size(); ++i) {
        form::Fields missing = post;
        missing.erase(missing.begin() + static_cast<long>(i));
        EXPECT_EQ(score::ReadPost(missing).refusal, "missing field " + post[i].first);
    }
    // Relies on the table being the first entry of the form.
    post[0].second = "MissionsZeze";
    EXPECT_EQ(score::ReadPost(post).refusal, "unknown table");
}

// A batch of posts applied as one row per device must store what the posts one after another
// would: the last profile, the highest score, every race counted.
TEST(PostBatch, MergesPostsOfOneDeviceAsTheyWouldApplyInTurn) {
    using score::ScoreRow;
    const std::vector<ScoreRow> posts{
        {"b", "Bo", "Null", "US", 700, 1, 0, 0},
        {"a", "Ann", "Null", "FR", 300, 0, 1, 0},
        {"b", "Bo 2", "http://pics/b.png", "DE", 500, 2, 3, 1}, // lower score, new profile
        {"b", "Bo 3", "Null", "JP", 650, 0, 0, 4},
    };
    // For device b the best is max(700, 500, 650) = 700, wins are 1 + 2 + 0 = 3, losses 0 + 3 + 0
    // = 3 and fails 0 + 1 + 4 = 5. Name, avatar and country come from its last post, although that
    // post did not have the best score.
    const auto merged = score::MergeByDevice(posts);
    ASSERT_EQ(merged.size(), 2u);
    const auto fields = [](const ScoreRow& row) {
        return std::tuple(row.device, row.name, row.avatar, row.country, row.score, row.win, row.lose, row.fail);
    };
    // Device a posted once, so its row must come through unchanged.
    EXPECT_EQ(fields(merged[0]), fields(posts[1])); // device order
    EXPECT_EQ(fields(merged[1]), fields(ScoreRow{"b", "Bo 3", "Null", "JP", 700, 3, 3, 5}));
}

TEST(RateLimiter, AllowsTheCountPerWindowAndRefillsEvenly) {
    using Clock = http::RateLimiter::Clock;
    // Five requests in 10 s refill at half a request a second. After 1 s there is only half of
    // one, which is refused; after 2 s there is a whole one, used up by the next call. The times
    // are passed in, so nothing here has to sleep.
    http::RateLimiter limiter({5, 10});
    const auto t0 = Clock::now();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(limiter.Allow("a", t0));
    EXPECT_FALSE(limiter.Allow("a", t0));
    EXPECT_TRUE(limiter.Allow("b", t0));
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(1)));
    EXPECT_TRUE(limiter.Allow("a", t0 + std::chrono::seconds(2))); // one request back every 2 s
    EXPECT_FALSE(limiter.Allow("a", t0 + std::chrono::seconds(2)));

    http::RateLimiter full({1, 10}, 16); // one key per shard
    int allowed = 0;
    for (int i = 0; i < 1000; ++i) allowed += full.Allow("key" + std::to_string(i), t0);
    // All keys arrive at the same instant, so a new key is refused once its shard is full. Fewer
    // than 16 may pass, because several keys can fall into one shard while another stays empty.
    EXPECT_LE(allowed, 16);
    EXPECT_TRUE(full.Allow("late", t0 + std::chrono::seconds(10))); // idle buckets are dropped
    // A count of 0 switches the limit off.
    EXPECT_TRUE(http::RateLimiter({0, 1}).Allow("x"));
}

TEST(RateLimiter, ParsesCountPerSecondsOrZero) {
    EXPECT_EQ(http::ParseRateLimit("5/10")->count, 5);
    EXPECT_FALSE(http::ParseRateLimit("0")->Enabled());
    // Only a bare "0" means no limit; "0/10" is malformed, like a window of 0 seconds.
    for (const char* bad : {"", "5", "5/0", "0/10", "-1/10", "a/b", "5/10/2"}) EXPECT_FALSE(http::ParseRateLimit(bad)) << bad;
}

TEST(Offers, RecordsHaveTheFieldsTheGameReads) {
    EXPECT_TRUE(score::IsMissionRecord("M1;x;0;10;0;500"));
    // Five or seven fields, a letter or a minus sign in a number, and a trailing line feed are
    // each refused.
    for (const char* bad : {"M1;x;0;10;0", "M1;x;0;10;0;500;7", "M1;x;a;10;0;500", "M1;x;0;10;0;-5", "M1;x;0;10;0;5\n"})
        EXPECT_FALSE(score::IsMissionRecord(bad)) << bad;
    // The word may be in any script, but spaces, tabs and invalid UTF-8 are refused below. The
    // last field is a pair of numbers, and an equal pair such as 5,5 is refused.
    for (const char* word : {"RUN", "run", "はしる", "ركض", "ĐƯỜNG", "달려"})
        EXPECT_TRUE(score::IsChallengeRecord(std::string("C1;x;") + word + ";1;2,5")) << word;
    for (const char* bad : {"C1;x;RUN;1", "C1;x;;1;2,5", "C1;x;RUN;1;5,5", "C1;x;RUN;1;25", "C1;x;RUN;a;2,5",
                            "C1;x;RU N;1;2,5", "C1;x;RU\tN;1;2,5", "C1;x;RU\xffN;1;2,5", "C1;é;RUN;1;2,5"})
        EXPECT_FALSE(score::IsChallengeRecord(bad)) << bad;
}

TEST(Offers, OneOfferADayInTurn) {
    const std::vector<std::string> offers{"a", "b", "c"};
    // A fixed date keeps the result independent of the day the test runs. With three offers the
    // next day must differ, and three days later the turn comes round again.
    const auto day = std::chrono::sys_days(std::chrono::year(2026) / 6 / 1);
    EXPECT_EQ(score::OfferOfDay(offers, day), score::OfferOfDay(offers, day));
    EXPECT_NE(score::OfferOfDay(offers, day), score::OfferOfDay(offers, day + std::chrono::days(1)));
    EXPECT_EQ(score::OfferOfDay(offers, day), score::OfferOfDay(offers, day + std::chrono::days(3)));
    EXPECT_EQ(score::OfferOfDay({}, day), "");
    const auto shipped = score::LoadOffers(SKYLINE_SCORE_OFFERS);
    // An empty list would give an empty offer, as the check above shows, so both lists need at
    // least one record.
    EXPECT_FALSE(shipped.missions.empty());
    EXPECT_FALSE(shipped.challenges.empty());
}

} // namespace
