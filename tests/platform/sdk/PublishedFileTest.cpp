// Published files as they may be found: every fetch of one completes, a bad one costs one short log
// line and leaves the values as they were.

#include "platform/sdk/PublishedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <condition_variable>
#include <functional>

#include "RemoteConfigFixture.h"

using namespace engine;
using rc_test::kWait;
using rc_test::RemoteConfigTest;
namespace fs = std::filesystem;

namespace {

std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

void Write(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;  // makes what the client will find at the path
    bool fetched;                               // the fetch succeeds (with the numbers that were fine)
    std::int64_t startingCoin;                  // what "Starting_Coin" reads afterwards (default 20)
    const char* says;                           // in the one log line; empty: no line
};

void PrintTo(const BadFile& c, std::ostream* os) {
    *os << c.name;
}

const BadFile kBadFiles[] = {
    {"Missing", [](const fs::path&) {}, false, 20, "cannot be read"},
    {"AFolder", [](const fs::path& p) { fs::create_directory(p); }, false, 20, "is a folder"},
    {"AFifoNobodyWrites", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, false, 20,
     "not a regular file"},
    {"ADevice", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }, false, 20,
     "not a regular file"},
    {"Empty", [](const fs::path& p) { Write(p, ""); }, false, 20, "not valid JSON"},
    {"Truncated", [](const fs::path& p) { Write(p, R"({"Starting_Coin": 35,)"); }, false, 20,
     "not valid JSON"},
    {"TrailingGarbage", [](const fs::path& p) { Write(p, R"({"Starting_Coin": 35} x)"); }, false, 20,
     "not valid JSON"},
    {"AnArray", [](const fs::path& p) { Write(p, "[1, 2]"); }, false, 20, "does not hold an object"},
    {"ANumber", [](const fs::path& p) { Write(p, "35"); }, false, 20, "does not hold an object"},
    {"Comments", [](const fs::path& p) { Write(p, "{\"Starting_Coin\": 35 /* more */}"); }, false, 20,
     "not valid JSON"},
    {"NulBytes",
     [](const fs::path& p) {
         const char raw[] = "{\"Starting_Coin\": 3\0 5}";
         Write(p, std::string(raw, sizeof raw - 1));
     },
     false, 20, "it holds a NUL byte, at byte 20"},
    // The parser alone would take the NUL for the end of the text and use what came before it.
    {"ANulByteAfterTheObject",
     [](const fs::path& p) { Write(p, std::string("{\"Starting_Coin\": 35}\0{", 23)); }, false, 20,
     "it holds a NUL byte, at byte 22"},
    {"Utf16WithAByteOrderMark",
     [](const fs::path& p) {
         const char raw[] =
             "\xFF\xFE{\0\"\0S\0\"\0:\0 \0"
             "1\0}\0";
         Write(p, std::string(raw, sizeof raw - 1));
     },
     false, 20, "it is UTF-16 or UTF-32 text"},
    {"Utf16BigEndianWithAByteOrderMark",
     [](const fs::path& p) { Write(p, std::string("\xFE\xFF\0{\0}", 6)); }, false, 20,
     "it is UTF-16 or UTF-32 text"},
    {"InvalidUtf8", [](const fs::path& p) { Write(p, "{\"Starting_Coin\": 35, \"k\": \"\xff\xfe\"}"); },
     false, 20, "not valid JSON"},
    {"NumberBeyondDouble", [](const fs::path& p) { Write(p, R"({"Starting_Coin": 1e400})"); }, false, 20,
     "not valid JSON"},
    {"Nested100000Deep",
     [](const fs::path& p) { Write(p, "{\"Starting_Coin\": 35, \"x\": " + Nested(100000) + "}"); }, false, 20,
     "nested deeper than 32"},
    {"NestedObjects100000Deep",
     [](const fs::path& p) {
         std::string s;
         for (int i = 0; i < 100000; ++i) s += "{\"a\":";
         Write(p, s + "1" + std::string(100000, '}'));
     },
     false, 20, "nested deeper than 32"},
    {"LargerThanTheLimit",
     [](const fs::path& p) {
         Write(p, "{\"Starting_Coin\": 35, \"s\": \"" + std::string(2 << 20, 'x') + "\"}");
     },
     false, 20, "larger than 1024 KiB"},
    {"OneByteOverTheLimit",
     [](const fs::path& p) {
         std::string s = R"({"Starting_Coin": 35})";
         Write(p, s + std::string(kMaxPublishedBytes + 1 - s.size(), ' '));
     },
     false, 20, "larger than 1024 KiB"},
    // Usable files: what is a number counts, the rest keeps its default with one line naming key and kind.
    {"ExactlyAtTheLimit",
     [](const fs::path& p) {
         std::string s = R"({"Starting_Coin": 35})";
         Write(p, s + std::string(kMaxPublishedBytes - s.size(), ' '));
     },
     true, 35, ""},
    {"WithAByteOrderMark", [](const fs::path& p) { Write(p, "\xEF\xBB\xBF{\"Starting_Coin\": 35}"); }, true,
     35, ""},
    {"DeepButWithinTheLimit",
     [](const fs::path& p) { Write(p, "{\"Starting_Coin\": 35, \"x\": " + Nested(31) + "}"); }, true, 35,
     "\"x\" is an array"},
    {"AHugeTextValue",
     [](const fs::path& p) { Write(p, "{\"Starting_Coin\": \"" + std::string(900000, 'y') + "\"}"); }, true,
     20, "\"Starting_Coin\" is text"},
    {"AHugeHostileKey",
     [](const fs::path& p) {
         Write(p, "{\"Starting_Coin\": 35, \"" + std::string(900000, 'k') + "\\n\\u001b[31m\": null}");
     },
     true, 35, "(cut, 900006 bytes) is null"},
    {"ManyKeysNotNumbers",
     [](const fs::path& p) {
         std::string s = R"({"Starting_Coin": 36)";
         for (int i = 0; i < 5000; ++i) s += ", \"k" + std::to_string(i) + "\": [" + std::to_string(i) + "]";
         Write(p, s + "}");
     },
     true, 36, "5000 keys are not numbers and keep their defaults: \"k0\" (an array), \"k1\" (an array)"},
    {"AnIntegerBeyond64Bits",
     [](const fs::path& p) { Write(p, R"({"Starting_Coin": 18446744073709551615})"); }, true,
     std::numeric_limits<std::int64_t>::max(), ""},
    {"TheLastOfTwoEqualKeys",
     [](const fs::path& p) { Write(p, R"({"Starting_Coin": 35, "Starting_Coin": 36})"); }, true, 36, ""},
};

class BadPublishedFileTest : public RemoteConfigTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadPublishedFileTest, TheFetchCompletesWithOneShortLineAndTheValuesStay) {
    const BadFile& c = GetParam();
    Defaults();
    c.make(file);
    rc().SetSourceFile(file);
    auto fetch = rc().FetchAndActivateAsync();
    ASSERT_TRUE(fetch.Wait(kWait)) << "the fetch never completed";
    EXPECT_EQ(fetch.IsFaulted(), !c.fetched) << fetch.Error();
    EXPECT_EQ(rc().Info().lastFetchStatus, c.fetched ? LastFetchStatus::Success : LastFetchStatus::Failure);
    EXPECT_EQ(rc().GetValue("Starting_Coin").LongValue(), c.startingCoin);
    EXPECT_EQ(rc().GetValue("DistanceReward").LongValue(), 25);
    auto lines = Log();
    if (*c.says == '\0') {
        EXPECT_TRUE(lines.empty()) << lines[0];
        return;
    }
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(c.says), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(file.string()), std::string::npos) << lines[0];
    EXPECT_LT(lines[0].size(), 400u) << "the file's content is not echoed";
    for (char ch : lines[0]) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "a control byte reached the log";
}

INSTANTIATE_TEST_SUITE_P(Cases, BadPublishedFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(RemoteConfigTest, AnUpdateToABadFileIsHeardAsAnErrorAndNeverBlocksTheUpdateThread) {
    Publish(R"({"Starting_Coin": 30})");
    Done(rc().FetchAndActivateAsync());
    std::mutex m;
    std::condition_variable cv;
    std::vector<RemoteConfigError> heard;
    rc().AddOnConfigUpdateListener([&](RemoteConfig&, const ConfigUpdateEventArgs& args) {
        std::lock_guard lock(m);
        heard.push_back(args.error);
        cv.notify_all();
    });
    auto replaceAndSignal = [&](const std::function<void()>& make, std::size_t n) {
        fs::remove_all(file);
        make();
        rc().SignalUpdate();
        std::unique_lock lock(m);
        return cv.wait_for(lock, kWait, [&] { return heard.size() >= n; });
    };
    ASSERT_TRUE(replaceAndSignal([&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, 1));
    ASSERT_TRUE(replaceAndSignal([&] { Write(file, "{\"x\": " + Nested(100000) + "}"); }, 2));
    ASSERT_TRUE(replaceAndSignal([&] { Write(file, R"({"Starting_Coin": 31})"); }, 3));
    std::lock_guard lock(m);
    EXPECT_EQ(heard, (std::vector<RemoteConfigError>{RemoteConfigError::ConfigUpdateNotFetched,
                                                     RemoteConfigError::ConfigUpdateMessageInvalid,
                                                     RemoteConfigError::None}));
    EXPECT_EQ(rc().GetValue("Starting_Coin").LongValue(), 30);
}

TEST(LoggableKeyTest, ShowsAtMost40PrintableBytes) {
    EXPECT_EQ(LoggableKey("Starting_Coin"), "\"Starting_Coin\"");
    EXPECT_EQ(LoggableKey("a\"b\\c\n\x1b"), "\"a\\x22b\\x5Cc\\x0A\\x1B\"");
    EXPECT_EQ(LoggableKey(std::string(41, 'k')), "\"" + std::string(40, 'k') + "\" (cut, 41 bytes)");
}

}  // namespace
