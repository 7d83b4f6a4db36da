/*
 * Converts between UTF-8 bytes and code points, checking each sequence for length, continuation
 * bytes and range. Both directions skip surrogates and values above U+10FFFF.
 */
#pragma once
// UTF-8 to UTF-32 and back, for typed text and text fields. Invalid input never fails: bad bytes are
// dropped when decoding, and code points out of range are skipped when encoding.
#include <string>
#include <string_view>

namespace Engine::Utf8 {

inline std::u32string Decode(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes; -1 marks a byte that
        // cannot start a sequence.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A three-byte lead at index 4 of a 6-byte string needs index 6, and 4 + 2 >= 6 rejects
        // it.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            ++i;  // stray or truncated sequence
            continue;
        }
        char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((cc >> 6) != 0x2) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is dropped, so the bytes 0xC3 0x41 still yield 'A'.
            ++i;
            continue;
        }
        // Advancing before the range checks drops a rejected sequence whole.
        i += static_cast<size_t>(extra) + 1;
        // The bytes 0xC0 0x80 would decode to 0, which fits in one byte, so they are refused.
        const bool overlong =
            (extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) continue;
        out += cp;
    }
    return out;
}

inline void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+00E9 becomes 0xC0 | 0x03 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        if (cp >= 0xD800 && cp <= 0xDFFF) return;
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

inline std::string Encode(std::u32string_view s) {
    std::string out;
    for (char32_t cp : s) Append(out, cp);
    return out;
}

}  // namespace Engine::Utf8
