// The local remote-configuration service over a real file: what a file configures, the cache that
// answers regular fetches for the minimum fetch interval, and fetches that ask for fresh values.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PlatformWorld.h"
#include "engine/core/Runtime.h"
#include "engine/io/DataDir.h"
#include "platform/RemoteConfigServiceLocal.h"

using Platform::RemoteConfigServiceLocal;
using Platform::RemoteConfigValue;

namespace {

// Gives each test its own world and configuration file. The world is declared first because the
// members below refer to it or are built from it.
class RemoteConfigServiceLocalTest : public ::testing::Test {
protected:
    // Replaces the whole file. The temporary stream is destroyed at the end of the statement,
    // which closes the file, so the text is there before a service reads it.
    void Write(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    // Looks a key up among the activated values. The marker keeps a key that is absent apart from
    // one whose value is empty.
    static std::string Active(const RemoteConfigServiceLocal& service, const std::string& key) {
        auto values = service.AllValues();
        auto it = values.find(key);
        return it == values.end() ? "<absent>" : it->second.StringValue();
    }

    PlatformTests::PlatformWorld world{"qv-rc"};
    std::unique_ptr<Engine::Runtime>& runtime = world.runtime;
    const std::filesystem::path file = world.folder / "remote-config.json";
    std::vector<std::string>& errors = world.log.errors;
};

TEST_F(RemoteConfigServiceLocalTest, MissingEmptyOrMalformedFilesConfigureNothing) {
    struct Case {
        const char* name;
        const char* text;  // null: no file
        bool logsError;
    };
    const Case cases[] = {
        {"missing", nullptr, false}, {"empty", "", false},           {"blank", " \n\t", false},
        {"no keys", "{}", false},    {"malformed", "{\"a\":", true}, {"not an object", "[1, 2]", true},
    };
    for (const Case& c : cases) {
        // Clears away the previous case's file, so that a null text really means no file. Removing
        // a file that does not exist is no error.
        std::filesystem::remove(file);
        if (c.text) Write(c.text);
        errors.clear();
        RemoteConfigServiceLocal service(file);
        // Zero cache age makes the service read the file. Even malformed content completes the
        // fetch successfully: the problem shows in the error log alone, and no values become
        // active.
        Engine::Task<> fetch = service.FetchAsync(Engine::TimeSpan());
        EXPECT_TRUE(fetch.IsCompletedSuccessfully()) << c.name;
        service.ActivateAsync();
        EXPECT_TRUE(service.AllValues().empty()) << c.name;
        EXPECT_EQ(errors.size(), c.logsError ? 1u : 0u) << c.name;
    }
}

TEST_F(RemoteConfigServiceLocalTest, MembersAreKeptAsTextAndConvertLikeTheService) {
    // Scalars keep their JSON spelling, an object becomes compact JSON without spaces, and a null
    // member is left out. "big" is just past 32 bits and "huge" is far past 64, so loading has to
    // cope with both.
    Write(R"({"s": "text", "i": 42, "f": 0.5, "b": true, "o": {"a": [1, 2]}, "n": null, "big": 4294967297,
              "huge": 1e300})");
    RemoteConfigServiceLocal service(file);
    service.FetchAsync(Engine::TimeSpan());
    service.ActivateAsync();
    EXPECT_EQ(Active(service, "s"), "text");
    EXPECT_EQ(Active(service, "i"), "42");
    EXPECT_EQ(Active(service, "b"), "true");
    EXPECT_EQ(Active(service, "o"), R"({"a":[1,2]})");
    EXPECT_EQ(Active(service, "n"), "<absent>");

    struct Conversion {
        const char* text;
        bool asBool;
        long long asLong;
        double asDouble;
    };
    // Only "true" in either case and "1" count as true here, so " 12 " is false. Whole numbers
    // ignore the spaces around them and drop the fraction (2.9 gives 2), and "1e3" is read as
    // 1000. Text that is no number gives 0, as does 1e300 for the long, which cannot hold it.
    const Conversion conversions[] = {
        {"true", true, 0, 0},       {"TRUE", true, 0, 0},  {"1", true, 1, 1},
        {" 12 ", false, 12, 12},    {"-3", false, -3, -3}, {"2.9", false, 2, 2.9},
        {"1e3", false, 1000, 1000}, {"abc", false, 0, 0},  {"", false, 0, 0},
        {"1e300", false, 0, 1e300},
    };
    for (const Conversion& c : conversions) {
        RemoteConfigValue value(c.text);
        EXPECT_EQ(value.BooleanValue(), c.asBool) << c.text;
        EXPECT_EQ(value.LongValue(), c.asLong) << c.text;
        EXPECT_DOUBLE_EQ(value.DoubleValue(), c.asDouble) << c.text;
    }
}

TEST_F(RemoteConfigServiceLocalTest, RegularFetchesComeFromTheCacheForThirtyMinutes) {
    RemoteConfigServiceLocal service(file);
    // The second value is the minimum fetch interval in milliseconds: 30 * 60 * 1000 = 1,800,000,
    // or 30 minutes.
    service.SetConfigSettingsAsync({60'000, 30 * 60 * 1000});
    Write(R"({"k": "v1"})");
    service.FetchAsync();
    EXPECT_EQ(service.fileReads(), 1);
    const Engine::DateTime firstFetch = service.Info().fetchTime;
    EXPECT_EQ(service.Info().lastFetchStatus, Platform::LastFetchStatus::Success);

    Write(R"({"k": "v2"})");
    // At 29 minutes the file already holds v2, but the fetch leaves both the read count and the
    // fetch time alone. Activation still returns true, because v1 was fetched earlier and not
    // activated until now.
    runtime->StepFrame(29 * 60.0);
    service.FetchAsync();
    EXPECT_EQ(service.fileReads(), 1) << "younger than 30 minutes: the cache answers";
    EXPECT_EQ(service.Info().fetchTime, firstFetch);
    EXPECT_TRUE(service.ActivateAsync().Result());
    EXPECT_EQ(Active(service, "k"), "v1");

    // A cache age of zero always reads the source.
    service.FetchAsync(Engine::TimeSpan());
    EXPECT_EQ(service.fileReads(), 2);
    // The virtual clock has moved on 29 minutes since the first fetch, so a real read must carry a
    // later time.
    EXPECT_GT(service.Info().fetchTime, firstFetch);
    EXPECT_TRUE(service.ActivateAsync().Result());
    EXPECT_EQ(Active(service, "k"), "v2");
    EXPECT_FALSE(service.ActivateAsync().Result()) << "nothing new to activate";

    Write(R"({"k": "v3"})");
    // The interval counts from the forced fetch above, the last one that read the file. The extra
    // second keeps the test off the exact boundary.
    runtime->StepFrame(30 * 60.0 + 1.0);
    service.FetchAsync();
    EXPECT_EQ(service.fileReads(), 3) << "30 minutes after the last successful fetch the source is read";
    service.ActivateAsync();
    EXPECT_EQ(Active(service, "k"), "v3");
}

// Judges the file by the error log alone: malformed JSON or a top level that is not an object
// would log an error.
TEST_F(RemoteConfigServiceLocalTest, TheGameDataFileIsValid) {
    RemoteConfigServiceLocal service(std::string(Engine::DefaultDataDir()) + "/remote-config.json");
    service.FetchAsync(Engine::TimeSpan());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
