/*
 * Converts the text of a configuration value to a boolean, an integer or a double. The Try
 * accessors work on a trimmed copy and accept it only as a whole, so "12abc" is no number; the
 * plain accessors turn a failed conversion into false or 0.
 */
#include "platform/RemoteConfigService.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace Platform {

namespace {

std::string Trimmed(const std::string& text) {
    // The unsigned char parameter matters: std::isspace is undefined for negative values, which
    // bytes of UTF-8 text can be as plain char.
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    auto end = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    // For a text of blanks only, begin has reached the end and end the start, so this test fails
    // and the result is empty.
    return begin < end ? std::string(begin, end) : std::string();
}

std::string Lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

bool RemoteConfigValue::BooleanValue() const {
    return TryBooleanValue().value_or(false);
}

std::int64_t RemoteConfigValue::LongValue() const {
    return TryLongValue().value_or(0);
}

double RemoteConfigValue::DoubleValue() const {
    return TryDoubleValue().value_or(0.0);
}

std::optional<bool> RemoteConfigValue::TryBooleanValue() const {
    const std::string text = Lowered(Trimmed(text_));
    if (text == "true" || text == "1" || text == "yes" || text == "on" || text == "y" || text == "t")
        return true;
    // Empty or blank text counts as false here, whereas the number conversions give none for it.
    if (text == "false" || text == "0" || text == "no" || text == "off" || text == "n" || text == "f" ||
        text.empty())
        return false;
    return std::nullopt;
}

std::optional<std::int64_t> RemoteConfigValue::TryLongValue() const {
    const std::string text = Trimmed(text_);
    std::int64_t value = 0;
    const char* first = text.data();
    // std::from_chars takes a minus sign but no plus sign, so a leading plus is skipped by hand.
    if (!text.empty() && *first == '+') ++first;
    auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) return value;
    // A number written with a fraction or an exponent is cut toward zero when it fits.
    const std::optional<double> d = TryDoubleValue();
    // Casting a double beyond the 64-bit range is undefined, so the limits lie just inside it
    // (about 9.22e18). "12.9" stops the integer parse at the dot and gives 12 here, "1e3" gives
    // 1000 and "1e19" gives none.
    if (d && std::isfinite(*d) && *d >= -9.2e18 && *d <= 9.2e18) return static_cast<std::int64_t>(*d);
    return std::nullopt;
}

std::optional<double> RemoteConfigValue::TryDoubleValue() const {
    const std::string text = Trimmed(text_);
    double value = 0;
    const char* first = text.data();
    if (!text.empty() && *first == '+') ++first;
    auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    if (error == std::errc() && end == text.data() + text.size()) return value;
    return std::nullopt;
}

}  // namespace Platform
