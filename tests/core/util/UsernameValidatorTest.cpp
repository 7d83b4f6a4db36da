/*
 * Checks the rules for player names: length first, then allowed characters, then a list of refused
 * names. The first rule broken decides the result, so many cases break two rules to pin the order.
 * The refused names sit in a static list, which each test sets to a known state before validating.
 */
#include "core/util/UsernameValidator.h"

#include <gtest/gtest.h>

using Pellucor::Quarnvane::Utils::UsernameValidator;
using Result = UsernameValidator::ValidationResult;

namespace {

TEST(UsernameValidator, RulesInOrder) {
    UsernameValidator::unavailableUsernames.clear();
    struct Case {
        const char* name;
        Result expected;
    };
    // Length is counted in UTF-16 code units, not bytes, and must be 4 to 16. An emoji counts as
    // two units, so two of them are long enough and fail only on their characters.
    const Case cases[] = {
        {"", Result::TooShort},
        {"abc", Result::TooShort},
        {"abcd", Result::IsValid},
        {"_-_-", Result::IsValid},
        {"abcdefghijklmnop", Result::IsValid},   // 16
        {"abcdefghijklmnopq", Result::TooLong},  // 17
        {"ab cd", Result::InvalidCharacters},
        {"\xC3\x85sa1", Result::InvalidCharacters},  // Åsa1: four code units, a letter outside ASCII
        {"\xC3\x85sa", Result::TooShort},            // three code units
        {"abcdefghij klmnopqrs", Result::TooLong},   // length is tested before the characters
        {"\xF0\x9F\x98\x80\xF0\x9F\x98\x80", Result::InvalidCharacters},  // two emoji: four code units
        {"abc\xFF", Result::InvalidCharacters},  // a stray byte still counts one unit
    };
    for (const Case& c : cases) EXPECT_EQ(UsernameValidator::Validate(c.name), c.expected) << c.name;
    EXPECT_EQ(UsernameValidator::Validate(static_cast<const char*>(nullptr)), Result::TooShort);
    // The explicit length keeps the zero byte inside the name; as a plain C string it would end
    // after "ab" and be too short.
    EXPECT_EQ(UsernameValidator::Validate(std::string_view("ab\0cd", 5)), Result::InvalidCharacters);
}

TEST(UsernameValidator, RefusedNamesAreExactAndLastOneRun) {
    UsernameValidator::unavailableUsernames = {"Racer"};
    EXPECT_EQ(UsernameValidator::Validate("Racer"), Result::NotAvailable);
    // Case matters: refusing one spelling leaves the others free.
    EXPECT_EQ(UsernameValidator::Validate("racer"), Result::IsValid);
    EXPECT_FALSE(UsernameValidator::IsUsernameAvailable("Racer"));
    UsernameValidator::unavailableUsernames.clear();  // what a restart does
    EXPECT_EQ(UsernameValidator::Validate("Racer"), Result::IsValid);
}

}  // namespace
