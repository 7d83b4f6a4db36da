/*
 * Converts dates and yes/no values to and from entries of Engine::PlayerPrefs. Reads look for the
 * key first, so a missing entry gives the default silently, while an unreadable one also logs a
 * warning. The setters only change the entry; Save passes on the store's own result.
 */
#include "core/util/PrefsUtil.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/logging/Log.h"
#include "engine/io/PlayerPrefs.h"

namespace Pellucor::Utils {

namespace {

bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// A decimal 64-bit integer with optional blanks around it and an optional sign.
std::optional<std::int64_t> ParseTicks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a leading minus but not a plus, so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing must use up the whole text: "12x" stops at the x and is rejected, and a number
    // beyond 64 bits sets ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

Engine::DateTime PrefsUtil::GetDateTime(const std::string& key) {
    return GetDateTime(key, Engine::DateTime::MinValue());
}

Engine::DateTime PrefsUtil::GetDateTime(const std::string& key, Engine::DateTime defaultValue) {
    if (!Engine::PlayerPrefs::HasKey(key)) return defaultValue;
    std::string text = Engine::PlayerPrefs::GetString(key);
    std::optional<std::int64_t> ticks = ParseTicks(text);
    // The range is checked before a DateTime is built from the ticks, so a number that parses but
    // lies outside the range also gives the default.
    if (!ticks || !Engine::DateTime::IsValidTicks(*ticks)) {
        Log::Warning("Preference \"" + key + "\" holds no valid date (\"" + text + "\"); using the default");
        return defaultValue;
    }
    return Engine::DateTime(*ticks);
}

void PrefsUtil::SetDateTime(const std::string& key, Engine::DateTime value) {
    // Tick counts are 64-bit, hence decimal text and not an integer entry.
    Engine::PlayerPrefs::SetString(key, std::to_string(value.Ticks()));
}

bool PrefsUtil::GetBool(const std::string& key, bool defaultValue) {
    if (!Engine::PlayerPrefs::HasKey(key)) return defaultValue;
    // A key of another type reads as each default in turn; an integer reads the same both times.
    int asZero = Engine::PlayerPrefs::GetInt(key, 0);
    int asOne = Engine::PlayerPrefs::GetInt(key, 1);
    if (asZero != asOne) {
        Log::Warning("Preference \"" + key + "\" holds no integer; using the default");
        return defaultValue;
    }
    return asZero != 0;
}

void PrefsUtil::SetBool(const std::string& key, bool value) {
    Engine::PlayerPrefs::SetInt(key, value ? 1 : 0);
}

bool PrefsUtil::Save() {
    return Engine::PlayerPrefs::Save();
}

}  // namespace Pellucor::Utils
