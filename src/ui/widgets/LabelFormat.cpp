/*
 * Appends padded integers to a text the caller owns, and writes labels only when their text
 * differs.
 */
#include "ui/widgets/LabelFormat.h"

#include "engine/ui/Text.h"

namespace Pellucor::Quarnvane::UI {

void AppendInteger(std::string& out, long long value, std::string_view format) {
    bool zeros = !format.empty();
    for (char c : format) zeros = zeros && c == '0';
    const std::size_t width = zeros ? format.size() : 1;
    // Negating as unsigned also gives the right magnitude for the smallest long long, which has no
    // positive counterpart.
    unsigned long long magnitude =
        value < 0 ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    char digits[24];
    std::size_t n = 0;
    // Digits are collected from the ones upward and appended in reverse; running at least once
    // makes 0 give "0".
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0) out.push_back('-');
    // The sign does not count toward the width: -5 with "00" gives "-05".
    if (n < width) out.append(width - n, '0');
    while (n > 0) out.push_back(digits[--n]);
}

void SetLabelText(Engine::Text* label, std::string_view text) {
    if (label && label->text() != text) label->AssignText(text);
}

}  // namespace Pellucor::Quarnvane::UI
