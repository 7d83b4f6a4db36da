/*
 * Checks how dates and booleans are stored on top of preferences that only know strings and
 * integers. Each test writes through one layer and reads through the other, so both the stored
 * form and the conversion back are pinned. The captured log separates a missing key, which is
 * silent, from a value that cannot be read, which gives the caller's default and a warning.
 */
#include "core/util/PrefsUtil.h"

#include <gtest/gtest.h>

#include <memory>

#include "UtilTestSupport.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/PreferenceStore.h"

using Engine::DateTime;
using Engine::PlayerPrefs;
using Pellucor::Utils::PrefsUtil;

namespace {

class PrefsUtilTest : public ::testing::Test {
protected:
    UtilTests::TempSaveFolder folder;
    UtilTests::LogCapture log;
};

TEST_F(PrefsUtilTest, DatesAreDecimalTicksAndComeBackWithoutZone) {
    // A tick is 100 ns, so these 7 ticks would be lost if the stored text were any coarser than
    // ticks.
    DateTime shown = DateTime(2024, 5, 1, 13, 4, 5, Engine::DateTimeKind::Utc).AddTicks(7);
    PrefsUtil::SetDateTime("startPackageLastShown", shown);
    EXPECT_EQ(PlayerPrefs::GetString("startPackageLastShown"), std::to_string(shown.Ticks()));
    ASSERT_TRUE(PrefsUtil::Save());

    // A fresh store from the same file: what a new session reads.
    auto file = Engine::PreferenceStore::Current().File();
    Engine::PreferenceStore::SetCurrent(std::make_shared<Engine::PreferenceStore>(file));
    DateTime back = PrefsUtil::GetDateTime("startPackageLastShown");
    EXPECT_EQ(back, shown);
    // The tick text has no room for the kind, so Utc is lost on the way; the comparison above
    // still holds because equality looks at ticks only.
    EXPECT_EQ(back.Kind(), Engine::DateTimeKind::Unspecified);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);
}

TEST_F(PrefsUtilTest, UnreadableDatesGiveTheDefaultWithAWarning) {
    const DateTime fallback(2000, 1, 1);
    EXPECT_EQ(PrefsUtil::GetDateTime("missing"), DateTime::MinValue());
    EXPECT_EQ(PrefsUtil::GetDateTime("missing", fallback), fallback);
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 0);  // a missing key is normal

    // These fail for different reasons: words, trailing letters, a sign, a fraction, a number too
    // big for 64 bits, and a tick count one past the end of the year 9999.
    const char* bad[] = {"", "soon", "12abc", "-5", "99999999999999999999", "3155378976000000000", "1.5"};
    for (const char* text : bad) {
        PlayerPrefs::SetString("lastSeenAdTime", text);
        EXPECT_EQ(PrefsUtil::GetDateTime("lastSeenAdTime", fallback), fallback) << text;
    }
    EXPECT_EQ(log.Count(Engine::LogType::Warning), static_cast<int>(std::size(bad)));

    PlayerPrefs::SetInt("lastSeenAdTime", 5);  // another type under the key
    EXPECT_EQ(PrefsUtil::GetDateTime("lastSeenAdTime"), DateTime::MinValue());
    // Spaces around the digits are accepted, so this reads as 42 ticks.
    PlayerPrefs::SetString("lastSeenAdTime", " 42 ");
    EXPECT_EQ(PrefsUtil::GetDateTime("lastSeenAdTime").Ticks(), 42);
}

TEST_F(PrefsUtilTest, BooleansAreOneOrZero) {
    EXPECT_TRUE(PrefsUtil::GetBool("missing", true));
    EXPECT_FALSE(PrefsUtil::GetBool("missing"));

    PrefsUtil::SetBool("DEBUG_CHEATED_FINISH", true);
    EXPECT_EQ(PlayerPrefs::GetInt("DEBUG_CHEATED_FINISH"), 1);
    EXPECT_TRUE(PrefsUtil::GetBool("DEBUG_CHEATED_FINISH"));
    PrefsUtil::SetBool("DEBUG_CHEATED_FINISH", false);
    // With 7 as the default, a result of 0 proves that false is really stored and that the key was
    // not just removed.
    EXPECT_EQ(PlayerPrefs::GetInt("DEBUG_CHEATED_FINISH", 7), 0);
    EXPECT_FALSE(PrefsUtil::GetBool("DEBUG_CHEATED_FINISH", true));

    PlayerPrefs::SetInt("DEBUG_CHEATED_FINISH", -3);  // any integer but 0 is yes
    EXPECT_TRUE(PrefsUtil::GetBool("DEBUG_CHEATED_FINISH"));

    // Text under the key cannot be read as a boolean, so each read below returns its own default
    // and logs one warning. That makes two in all, as the earlier reads, missing key included,
    // logged none.
    PlayerPrefs::SetString("DEBUG_CHEATED_FINISH", "yes");
    EXPECT_TRUE(PrefsUtil::GetBool("DEBUG_CHEATED_FINISH", true));
    EXPECT_FALSE(PrefsUtil::GetBool("DEBUG_CHEATED_FINISH", false));
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2);
}

}  // namespace
