/*
 * Compares two crash reporters behind the same asynchronous dependency check. The local one
 * completes the check at once, while the fake leaves its task pending until the test answers it or
 * has set an answer beforehand.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/LocalCrashReporter.h"
#include "support/fakes/FakeCrashReporter.h"

namespace {

TEST(CrashReporterTest, LocalKeepsTheLatestBreadcrumbsAndIsAlwaysAvailable) {
    Platform::LocalCrashReporter local;
    // Logs "0" up to kMaxBreadcrumbs + 2, three more than fit, so "0", "1" and "2" fall off the
    // front and "3" is the oldest one left.
    for (size_t i = 0; i < Platform::LocalCrashReporter::kMaxBreadcrumbs + 3; ++i)
        local.Log(std::to_string(i));
    EXPECT_EQ(local.breadcrumbs().size(), Platform::LocalCrashReporter::kMaxBreadcrumbs);
    EXPECT_EQ(local.breadcrumbs().front(), "3");
    local.SetCustomKey("logged-in", "True");
    EXPECT_EQ(local.customKeys().at("logged-in"), "True");
    auto check = local.CheckAndFixDependenciesAsync();
    ASSERT_TRUE(check.IsCompleted());
    EXPECT_EQ(check.Result(), Platform::DependencyStatus::Available);
}

TEST(CrashReporterTest, FakeAnswersTheDependencyCheckWhenTold) {
    Platform::FakeCrashReporter fake;
    auto pending = fake.CheckAndFixDependenciesAsync();
    EXPECT_FALSE(pending.IsCompleted());
    EXPECT_TRUE(fake.AnswerDependencyCheck(Platform::DependencyStatus::UnavailableMissing));
    ASSERT_TRUE(pending.IsCompleted());
    EXPECT_EQ(pending.Result(), Platform::DependencyStatus::UnavailableMissing);
    EXPECT_EQ(Engine::EnumToString(pending.Result()), "UnavailableMissing");

    // An answer set beforehand completes the next check as it is made. Nothing is then pending,
    // which is why the last AnswerDependencyCheck returns false.
    fake.dependencyAnswer = Platform::DependencyStatus::Available;
    EXPECT_EQ(fake.CheckAndFixDependenciesAsync().Result(), Platform::DependencyStatus::Available);
    EXPECT_EQ(fake.dependencyChecks, 2);
    EXPECT_FALSE(fake.AnswerDependencyCheck(Platform::DependencyStatus::Available));
}

}  // namespace
