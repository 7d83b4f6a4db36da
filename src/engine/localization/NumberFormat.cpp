/*
 * Writes whole numbers and percentages through ICU formatters that are cached per locale and kind.
 * Integer and Percent pick a formatter, wrap the value and pass both to Write with a plain version
 * of the number, which is the result whenever ICU fails. The cache has no lock, so calls must not
 * overlap between threads.
 */
#include "engine/localization/NumberFormat.h"

#include <unicode/numfmt.h>
#include <unicode/unistr.h>

#include <memory>
#include <unordered_map>

#include "engine/io/Debug.h"

namespace Engine::NumberFormat {

namespace {

// ICU formatters are costly to make: one of each kind per locale, kept for the process.
icu::NumberFormat* Formatter(std::string_view code, bool percent) {
    static std::unordered_map<std::string, std::unique_ptr<icu::NumberFormat>> cache;
    // The prefix keeps the two kinds apart: "#de" and "%de" are separate entries. An empty code is
    // cached too, so the default locale found at first use stays in force.
    std::string key = std::string(percent ? "%" : "#") + std::string(code);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    const icu::Locale locale =
        code.empty() ? icu::Locale::getDefault() : icu::Locale(std::string(code).c_str());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::NumberFormat> format(percent
                                                  ? icu::NumberFormat::createPercentInstance(locale, status)
                                                  : icu::NumberFormat::createInstance(locale, status));
    if (U_FAILURE(status) || !format) {
        Debug::LogWarning("No number format for the locale '" + std::string(code) + "'");
        // The null is cached like a formatter, so the warning comes once per key and later calls
        // go straight to the plain text.
        format.reset();
    } else {
        format->setMaximumFractionDigits(0);
        format->setGroupingUsed(true);
    }
    return cache.emplace(std::move(key), std::move(format)).first->second.get();
}

std::string Write(icu::NumberFormat* format, const icu::Formattable& value, const std::string& plain) {
    if (!format) return plain;
    icu::UnicodeString text;
    UErrorCode status = U_ZERO_ERROR;
    format->format(value, text, status);
    if (U_FAILURE(status)) return plain;
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string Integer(std::int64_t value, std::string_view localeCode) {
    return Write(Formatter(localeCode, false), icu::Formattable(static_cast<int64_t>(value)),
                 std::to_string(value));
}

std::string Percent(std::int64_t wholePercent, std::string_view localeCode) {
    // The exact decimal n / 100 ("35E-2"), so no binary fraction rounds the shown number.
    UErrorCode status = U_ZERO_ERROR;
    // ICU's percent format multiplies by 100: 35 goes in as 35E-2 and is shown as 35 with the
    // locale's sign.
    const std::string decimal = std::to_string(wholePercent) + "E-2";
    icu::Formattable value(icu::StringPiece(decimal), status);
    if (U_FAILURE(status)) return std::to_string(wholePercent) + "%";
    return Write(Formatter(localeCode, true), value, std::to_string(wholePercent) + "%");
}

}  // namespace Engine::NumberFormat
