/*
 * Checks a name with cheap local rules first and the list of refused names last, returning the
 * first rule that fails. Length is counted in UTF-16 units by walking the UTF-8 bytes, while the
 * character test works on single bytes.
 */
#include "core/util/UsernameValidator.h"

#include <algorithm>

namespace Pellucor::Quarnvane::Utils {

std::size_t UsernameValidator::Utf16Length(std::string_view text) {
    std::size_t units = 0;
    std::size_t n = 0;
    while (n < text.size()) {
        auto lead = static_cast<unsigned char>(text[n]);
        std::size_t length = lead < 0x80           ? 1
                             : (lead >> 5) == 0x6  ? 2
                             : (lead >> 4) == 0xE  ? 3
                             : (lead >> 3) == 0x1E ? 4
                                                   : 0;
        // A sequence cut off by the end of the text is invalid; only its lead byte is consumed,
        // and the bytes after it are examined afresh.
        bool valid = length > 0 && n + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[n + k]) & 0xC0) == 0x80;
        if (!valid) {
            ++units;  // a stray byte reads as one replacement character
            ++n;
            continue;
        }
        units += length == 4 ? 2 : 1;  // code points above U+FFFF take a surrogate pair
        n += length;
    }
    return units;
}

UsernameValidator::ValidationResult UsernameValidator::Validate(std::string_view username) {
    if (username.empty()) return ValidationResult::TooShort;
    // Length comes before characters, so "Zoé", 4 bytes but 3 units, reports TooShort and not
    // InvalidCharacters.
    std::size_t length = Utf16Length(username);
    if (length < static_cast<std::size_t>(minLength)) return ValidationResult::TooShort;
    if (length > static_cast<std::size_t>(maxLength)) return ValidationResult::TooLong;
    // The permitted set is pure ASCII, so each byte of a multi-byte character fails here.
    for (char c : username)
        if (validCharacters.find(c) == std::string_view::npos) return ValidationResult::InvalidCharacters;
    if (!IsUsernameAvailable(username)) return ValidationResult::NotAvailable;
    return ValidationResult::IsValid;
}

UsernameValidator::ValidationResult UsernameValidator::Validate(const char* username) {
    // Building a string_view from a null pointer is undefined, hence the explicit empty view,
    // which yields TooShort.
    return Validate(username ? std::string_view(username) : std::string_view());
}

bool UsernameValidator::IsUsernameAvailable(std::string_view username) {
    return std::find(unavailableUsernames.begin(), unavailableUsernames.end(), username) ==
           unavailableUsernames.end();
}

}  // namespace Pellucor::Quarnvane::Utils
