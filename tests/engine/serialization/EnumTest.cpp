/*
 * Checks the conversion between enums, their names and their numbers for enums listed with
 * ENGINE_ENUM. The samples cover gaps, negative values, several naming styles, unscoped and nested
 * enums. Static assertions test what has to work at compile time; the two tests cover writing and
 * then reading.
 */
#include "engine/serialization/Enum.h"

#include <gtest/gtest.h>

namespace EnumSample {

enum class Zone { NewZealand, Japan, Spain };
ENGINE_ENUM(Zone, NewZealand, Japan, Spain)

// Gaps, negative values, CAPS and lower_snake_case names, an unscoped enum and a nested one.
enum class MenuScreen { MAIN_MENU = 0, GARAGE = 8, SHOP = 10 };
ENGINE_ENUM(MenuScreen, MAIN_MENU, GARAGE, SHOP)

enum GameMode : int { Invalid = -1, quick_race = 0, time_trial = 1 };
ENGINE_ENUM(GameMode, Invalid, quick_race, time_trial)

struct Wallet {
    enum class Currency : std::uint8_t { GOLD, GEMS };
};
// The nested enum is listed outside its struct, at namespace scope, with its qualified name.
ENGINE_ENUM(Wallet::Currency, GOLD, GEMS)

enum class Unnamed { A, B };

}  // namespace EnumSample

using namespace EnumSample;

// Only listed enums satisfy the concept: Unnamed is an enum without a list, int is no enum.
static_assert(Engine::NamedEnum<Zone> && Engine::NamedEnum<Wallet::Currency>);
static_assert(!Engine::NamedEnum<Unnamed> && !Engine::NamedEnum<int>);
static_assert(Engine::EnumName(MenuScreen::SHOP) == "SHOP");
static_assert(Engine::EnumEntries<Wallet::Currency>().size() == 2);

TEST(Enum, NamesAreWrittenAsDeclared) {
    EXPECT_EQ(Engine::EnumToString(Zone::NewZealand), "NewZealand");
    EXPECT_EQ(Engine::EnumToString(MenuScreen::GARAGE), "GARAGE");
    EXPECT_EQ(Engine::EnumToString(Invalid), "Invalid");
    EXPECT_EQ(Engine::EnumToString(time_trial), "time_trial");
    EXPECT_EQ(Engine::EnumToString(Wallet::Currency::GEMS), "GEMS");
    // A value without a name is written as its number.
    EXPECT_EQ(Engine::EnumToString(static_cast<MenuScreen>(9)), "9");
    // For a value without a name EnumName gives empty text, whereas EnumToString falls back to the
    // number.
    EXPECT_EQ(Engine::EnumName(static_cast<MenuScreen>(9)), "");
    EXPECT_FALSE(Engine::IsDefined(static_cast<GameMode>(-2)));
}

TEST(Enum, FromStringAcceptsExactNamesAndDeclaredNumbers) {
    struct Case {
        const char* text;
        std::optional<MenuScreen> value;
    };
    // Names must match in case and without spaces. Numbers must belong to a listed value, so "9"
    // fails between 8 and 10, and a sign is accepted only as a minus.
    const Case cases[] = {
        {"SHOP", MenuScreen::SHOP},
        {"10", MenuScreen::SHOP},
        {"0", MenuScreen::MAIN_MENU},
        {"shop", std::nullopt},
        {"9", std::nullopt},
        {" SHOP", std::nullopt},
        {"", std::nullopt},
        {"+8", std::nullopt},
        {"8x", std::nullopt},
        {"-0", MenuScreen::MAIN_MENU},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Engine::EnumFromString<MenuScreen>(c.text), c.value) << c.text;

    EXPECT_EQ(Engine::EnumFromString<GameMode>("-1"), Invalid);
    EXPECT_EQ(Engine::EnumFromString<GameMode>("quick_race"), quick_race);
    // The underlying type has 8 bits. Narrowed before the check, 256 would become 0 and pass as
    // GOLD, and -255 would become 1 and pass as GEMS.
    EXPECT_EQ(Engine::EnumFromString<Wallet::Currency>("256"), std::nullopt);
    EXPECT_EQ(Engine::EnumFromInteger<Wallet::Currency>(-255), std::nullopt);
    EXPECT_EQ(Engine::EnumFromInteger<Wallet::Currency>(1), Wallet::Currency::GEMS);
}
