/*
 * Checks Log at its two outputs, the engine log and the crash reporter's breadcrumbs. The fixture
 * builds a new log capture and a new fake reporter for each test, so a test sees only what it
 * logged itself, and tests with several stages clear them in between. The cases cover filtering by
 * build type, formatting, category prefixes, exception wrapping, event texts and the caller's
 * name.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/logging/Log.h"
#include "engine/assets/Asset.h"
#include "support/LogCapture.h"
#include "support/fakes/FakeCrashReporter.h"

using Engine::LogType;
using Pellucor::BuildInfo;
using Pellucor::Log;
using Entry = TestSupport::LogCapture::Entry;

namespace {

class LogTest : public ::testing::Test {
protected:
    TestSupport::LogCapture log;
    Platform::ScopedFakeCrashReporter reporter;
};

TEST_F(LogTest, CrashReportBreadcrumbsAreEchoedByBuildType) {
    using BT = BuildInfo::BuildType;
    struct Case {
        BT build;
        LogType type;
        bool echoed;  // at the breadcrumb's own level
    };
    // The breadcrumb is recorded in each row; only the echo to the engine log varies. Release
    // echoes errors but not plain logs or warnings, while assert and exception types are not
    // echoed even in alpha.
    const Case cases[] = {
        {BT::Release, LogType::Log, false},  {BT::Release, LogType::Warning, false},
        {BT::Release, LogType::Error, true}, {BT::Alpha, LogType::Log, true},
        {BT::Beta, LogType::Warning, true},  {BT::Beta, LogType::Error, true},
        {BT::Alpha, LogType::Assert, false}, {BT::Alpha, LogType::Exception, false},
    };
    for (const auto& c : cases) {
        // Both records are emptied for each row, because the checks below compare whole lists.
        log.Clear();
        reporter.fake.breadcrumbs.clear();
        Log::CrashReportLog("x", c.type, c.build);
        const std::string text = "(" + std::string(Engine::LogTypeName(c.type)) + "): x";
        SCOPED_TRACE(text + " in " + std::string(Engine::EnumName(c.build)));
        EXPECT_EQ(reporter.fake.breadcrumbs, (std::vector<std::string>{text}));
        const std::vector<Entry> expected =
            c.echoed ? std::vector<Entry>{{c.type, text, ""}} : std::vector<Entry>{};
        EXPECT_EQ(log.entries, expected);
    }
    EXPECT_EQ(Log::MaxLogTypeFor(BT::Release), LogType::Error);
    EXPECT_EQ(Log::MaxLogTypeFor(BT::Beta), LogType::Log);
}

TEST_F(LogTest, BetaErrorOnlyOutsideRelease) {
    EXPECT_TRUE(Log::IsBetaErrorEnabled(BuildInfo::BuildType::Alpha));
    EXPECT_TRUE(Log::IsBetaErrorEnabled(BuildInfo::BuildType::Beta));
    EXPECT_FALSE(Log::IsBetaErrorEnabled(BuildInfo::BuildType::Release));
    Log::BetaError("bad {0}", 1);
    // BetaError takes no build type, so the expected result follows the build this test is
    // compiled as: one formatted error in alpha or beta, otherwise nothing.
    const std::vector<Entry> expected =
        BuildInfo::IsAlphaOrBeta() ? std::vector<Entry>{{LogType::Error, "bad 1", ""}} : std::vector<Entry>{};
    EXPECT_EQ(log.entries, expected);
}

TEST_F(LogTest, LevelsFormatOnlyWithParameters) {
    // Without arguments the text skips formatting, so its braces stay. With an argument it is
    // parsed, and a bad index throws, as the last check shows.
    Log::Verbose("{0} left as it is");
    Log::Info("{0} took {1:F4} seconds", "Boot", 0.5);
    Log::Warning("w");
    Log::Error("e {0}", true);
    EXPECT_EQ(log.entries, (std::vector<Entry>{{LogType::Log, "{0} left as it is", ""},
                                               {LogType::Log, "Boot took 0.5000 seconds", ""},
                                               {LogType::Warning, "w", ""},
                                               {LogType::Error, "e True", ""}}));
    EXPECT_THROW(Log::Verbose("{1}", 1), Pellucor::FormatException);
}

TEST_F(LogTest, CategoriesPrefixTheirMessages) {
    Log::Login("a");
    Log::RemoteEconomy("b");
    Log::BotDifficulty("c");
    Log::PelluNet("d");
    // RemoteConfig and Startup add no prefix, unlike the four categories above.
    Log::RemoteConfig("e");
    Log::Startup("Booting!");
    EXPECT_EQ(log.messages, (std::vector<std::string>{"Login - a", "RemoteEconomy - b", "BotDifficulty - c",
                                                      "PelluNet - d", "e", "Booting!"}));
    log.Clear();
    Log::LoginCrashReport("Signed in");
    EXPECT_EQ(log.messages, (std::vector<std::string>{"Login - Signed in"}));
    EXPECT_EQ(reporter.fake.breadcrumbs, (std::vector<std::string>{"Signed in"}));  // bare, no echo
}

TEST_F(LogTest, DiskFullExceptionsLoseTheirPathsAndTheirCause) {
    // The directory part of the path is replaced and only c.json stays. The inner exception must
    // be null, since the original would carry the full path along.
    auto diskFull = std::make_exception_ptr(std::runtime_error("Disk Full Path /a/b/c.json"));
    Pellucor::LoggedException logged = Log::MakeLoggedException(diskFull, "Saving failed");
    EXPECT_EQ(logged.message(), "Saving failed:\nDisk Full <full-path-redacted>/c.json\n");
    EXPECT_EQ(logged.innerException(), nullptr);

    auto other = std::make_exception_ptr(std::logic_error("oops"));
    // Any other exception is kept as the cause. The empty message stays empty, without the ":" and
    // line break that follow a given one. Two exception_ptr values are equal only when they refer
    // to the same exception object.
    logged = Log::MakeLoggedException(other, "");
    EXPECT_EQ(logged.message(), "");
    EXPECT_EQ(logged.innerException(), other);

    try {
        throw std::logic_error("oops");
    } catch (const std::exception& e) {
        // Caught as std::exception, yet the log names std::logic_error: the dynamic type is what
        // gets written.
        Log::Exception(e, "Loading failed");
    }
    EXPECT_EQ(log.entries,
              (std::vector<Entry>{
                  {LogType::Exception, "Exception: Loading failed:\n ---> std::logic_error: oops", ""}}));
}

TEST_F(LogTest, EventTextsAreNameAndCompactJson) {
    // A bare Object subclass is enough here, since the text is built from the object's name and
    // the arguments.
    struct Named : Engine::Object {};
    Named channel;
    channel.name = "MenuScreenVisibilityChannel";
    const auto args = Engine::JsonValue::array({"MainMenu", 1, true, nullptr});
    EXPECT_EQ(Log::EventToString(channel, args), "MenuScreenVisibilityChannel: [\"MainMenu\",1,true,null]");
    Log::CrashReportEvent(channel, args);
    EXPECT_EQ(reporter.fake.breadcrumbs,
              (std::vector<std::string>{"(Log): MenuScreenVisibilityChannel: [\"MainMenu\",1,true,null]"}));
    log.Clear();
    // The inner braces make an object with one key, so the payload is an array holding that
    // object, written without spaces.
    Log::AnalyticsEvent("show_popup", Engine::JsonValue::array({Engine::JsonValue{{"name", "popup"}}}));
    EXPECT_EQ(log.messages, (std::vector<std::string>{"show_popup: [{\"name\":\"popup\"}]"}));
}

TEST_F(LogTest, MethodNamesItsCaller) {
    // A temporary, destroyed at the end of this statement, so its line is complete before the
    // checks.
    Log::Method{7, "b"};
    ASSERT_EQ(log.entries.size(), 1u);
    const std::string& line = log.entries[0].message;
    // The line number after the file name is left unchecked, so edits above do not break the test.
    EXPECT_NE(line.find(":LogTest.cpp:"), std::string::npos) << line;
    EXPECT_NE(line.find("MethodNamesItsCaller"), std::string::npos) << line;
    // "(7,b)" is five characters long; substr would throw on a shorter line.
    EXPECT_EQ(line.substr(line.size() - 5), "(7,b)");
}

}  // namespace
