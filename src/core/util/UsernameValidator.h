#pragma once
// The rules a player name must meet before it is sent to the backend, and the names the backend
// refused during this run.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane::Utils {

class UsernameValidator {
public:
    enum class ValidationResult : std::int32_t {
        IsValid = 0,
        TooShort = 1,
        TooLong = 2,
        InvalidCharacters = 3,
        NotAvailable = 4,
    };

    static constexpr int minLength = 4;
    static constexpr int maxLength = 16;
    static constexpr std::string_view validCharacters =
        "AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz0123456789_-";

    // Names the backend answered "not available" for; the name popup appends to it. Lives for the
    // process and is never saved.
    static inline std::vector<std::string> unavailableUsernames;

    // Tests in order, first failure wins: empty or shorter than minLength, longer than maxLength
    // (lengths in UTF-16 code units of the UTF-8 text), a character outside validCharacters, a
    // refused name.
    static ValidationResult Validate(std::string_view username);
    // A null name counts as empty.
    static ValidationResult Validate(const char* username);
    // False when unavailableUsernames holds exactly this name (case-sensitive).
    static bool IsUsernameAvailable(std::string_view username);

    // Length of UTF-8 text in UTF-16 code units; a byte that is not valid UTF-8 counts as one unit.
    static std::size_t Utf16Length(std::string_view text);
};

ENGINE_ENUM(UsernameValidator::ValidationResult, IsValid, TooShort, TooLong, InvalidCharacters, NotAvailable)

}  // namespace Pellucor::Quarnvane::Utils
