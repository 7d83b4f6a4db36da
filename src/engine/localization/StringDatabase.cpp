/*
 * Indexes a parsed table and produces its texts, filling placeholders through ICU's MessageFormat.
 * The constructor parses each stored text once and keeps its argument names; the formatter is
 * compiled when a text with arguments is first rendered. Get turns an id or key name into an entry
 * index, and GetInto picks the locale, returns texts without arguments as stored and formats the
 * others. Rendering fills the formatter cache even through const methods, so reads from several
 * threads need a lock outside.
 */
#include "engine/localization/StringDatabase.h"

#include <unicode/messagepattern.h>
#include <unicode/msgfmt.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>

#include "engine/io/Debug.h"

namespace Engine {

// Defined here so the header needs no ICU include. A null format records that compiling failed,
// and such a text is not tried again.
struct StringDatabase::Compiled {
    std::unique_ptr<icu::MessageFormat> format;
};

namespace {

// Size of the arrays GetInto keeps on the stack; arguments after the sixteenth are not passed to
// ICU.
constexpr std::size_t kMaxArgs = 16;

icu::UnicodeString Utf16(std::string_view s) {
    return icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
}

// Numbers stay numbers, so ICU applies the locale's rules: the integer 1234 under a plain {0}
// becomes "1,234" in English, while the string "1234" is inserted as it is.
icu::Formattable ToFormattable(const LocArg& arg) {
    const auto& v = arg.value();
    if (const auto* i = std::get_if<std::int64_t>(&v)) return icu::Formattable(static_cast<int64_t>(*i));
    if (const auto* d = std::get_if<double>(&v)) return icu::Formattable(*d);
    if (const auto* s = std::get_if<std::string>(&v)) return icu::Formattable(Utf16(*s));
    return icu::Formattable(icu::UnicodeString());  // null is written as nothing
}

// The argument names a text refers to, in order of first use; throws on a malformed pattern.
std::vector<std::string> ParsePlaceholders(const std::string& text, const std::string& where) {
    std::vector<std::string> names;
    if (text.find_first_of("{}") == std::string::npos) return names;
    UErrorCode status = U_ZERO_ERROR;
    UParseError error{};
    icu::MessagePattern pattern(Utf16(text), &error, status);
    // The offset counts UTF-16 units from 0, so the message adds one.
    if (U_FAILURE(status))
        throw StringTableError(where + "malformed placeholder near character " +
                               std::to_string(error.offset + 1) + " (" + u_errorName(status) + ")");
    for (int i = 0; i < pattern.countParts(); ++i) {
        const icu::MessagePattern::Part& part = pattern.getPart(i);
        const auto type = part.getType();
        // The parts form one flat list, so arguments nested inside plural or select branches are
        // found by this loop as well. "{0}" yields a number part and "{zoneName}" a name part.
        if (type != UMSGPAT_PART_TYPE_ARG_NAME && type != UMSGPAT_PART_TYPE_ARG_NUMBER) continue;
        std::string name;
        pattern.getSubstring(part).toUTF8String(name);
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
    }
    return names;
}

}  // namespace

StringDatabase::StringDatabase(StringTableData data) : data_(std::move(data)) {
    const std::size_t locales = data_.locales.size();
    // One slot per entry and locale, at entry * locales + locale: with 3 locales, entry 2 in
    // locale 1 uses slot 7.
    placeholders_.resize(data_.entries.size() * locales);
    compiled_.resize(data_.entries.size() * locales);
    for (std::size_t e = 0; e < data_.entries.size(); ++e) {
        const StringTableEntry& entry = data_.entries[e];
        byId_.emplace(entry.id, static_cast<int>(e));
        byKey_.emplace(entry.key, static_cast<int>(e));
        for (std::size_t l = 0; l < locales; ++l) {
            // Relies on each entry having one text and one line number per locale, as
            // ReadStringTableEntries arranges. An empty text means "not translated"; its slot
            // stays empty and TextLocale does not choose it.
            if (entry.texts[l].empty()) continue;
            const std::string where =
                StringTableData::Where(data_.LanguageFile(l), entry.textLines[l], entry.key);
            placeholders_[e * locales + l] = ParsePlaceholders(entry.texts[l], where);
        }
    }
}

// Has to be defined where Compiled is a complete type, because the vector's unique_ptrs delete it.
StringDatabase::~StringDatabase() = default;

int StringDatabase::LocaleIndex(std::string_view code) const {
    for (std::size_t i = 0; i < data_.locales.size(); ++i)
        if (data_.locales[i].code == code) return static_cast<int>(i);
    return -1;
}

int StringDatabase::EntryIndex(std::int64_t keyId) const {
    const auto it = byId_.find(keyId);
    return it == byId_.end() ? -1 : it->second;
}

int StringDatabase::EntryIndex(std::string_view keyName) const {
    const auto it = byKey_.find(std::string(keyName));
    return it == byKey_.end() ? -1 : it->second;
}

// The locale whose text is shown: the requested one if it has a text, else 0, else -1 when the
// first locale has none either. An out-of-range locale falls back in the same way; the entry index
// is not checked and must be valid.
int StringDatabase::TextLocale(int entry, int locale) const {
    const auto& texts = data_.entries[static_cast<std::size_t>(entry)].texts;
    if (locale >= 0 && static_cast<std::size_t>(locale) < texts.size() &&
        !texts[static_cast<std::size_t>(locale)].empty())
        return locale;
    return texts.empty() || texts[0].empty() ? -1 : 0;
}

const std::vector<std::string>& StringDatabase::Placeholders(int entry, int locale) const {
    static const std::vector<std::string> none;
    const int l = TextLocale(entry, locale);
    if (l < 0) return none;
    return placeholders_[static_cast<std::size_t>(entry) * data_.locales.size() +
                         static_cast<std::size_t>(l)];
}

std::string StringDatabase::Get(std::int64_t keyId, int locale, std::span<const NamedLocArg> args) const {
    std::string out;
    const int entry = EntryIndex(keyId);
    if (entry < 0) {
        Debug::LogWarning("No string table entry has the key id " + std::to_string(keyId));
        return "[missing: " + std::to_string(keyId) + "]";
    }
    GetInto(out, entry, locale, args);
    return out;
}

std::string StringDatabase::Get(std::string_view keyName, int locale,
                                std::span<const NamedLocArg> args) const {
    std::string out;
    const int entry = EntryIndex(keyName);
    if (entry < 0) {
        Debug::LogWarning("No string table entry has the key name " + std::string(keyName));
        return "[missing: " + std::string(keyName) + "]";
    }
    GetInto(out, entry, locale, args);
    return out;
}

void StringDatabase::GetInto(std::string& out, int entry, int locale,
                             std::span<const NamedLocArg> args) const {
    const StringTableEntry& e = data_.entries[static_cast<std::size_t>(entry)];
    const int l = TextLocale(entry, locale);
    if (l < 0) {
        out = "[missing: " + e.key + "]";
        return;
    }
    const std::size_t slot =
        static_cast<std::size_t>(entry) * data_.locales.size() + static_cast<std::size_t>(l);
    const std::string& text = e.texts[static_cast<std::size_t>(l)];
    const auto& names = placeholders_[slot];
    // ICU's quoting rules do not apply on this path: a doubled apostrophe stays doubled here, but
    // becomes a single one in a text with an argument.
    if (names.empty()) {
        out.assign(text);
        return;
    }
    // Only warns, and does so again at each render; formatting goes on with the arguments there
    // are.
    for (const auto& name : names) {
        const bool given =
            std::any_of(args.begin(), args.end(), [&](const NamedLocArg& a) { return a.name == name; });
        if (!given)
            Debug::LogWarning("The text of " + e.key + " in " +
                              data_.locales[static_cast<std::size_t>(l)].code + " has no argument for {" +
                              name + "}");
    }
    auto& holder = compiled_[slot];
    if (!holder) {
        UErrorCode status = U_ZERO_ERROR;
        holder = std::make_unique<Compiled>();
        // Uses the locale of the chosen text, not the requested one: an English fallback shown
        // while German is selected keeps English plural and number rules.
        holder->format = std::make_unique<icu::MessageFormat>(
            Utf16(text), icu::Locale(data_.locales[static_cast<std::size_t>(l)].code.c_str()), status);
        if (U_FAILURE(status)) holder->format.reset();
    }
    if (!holder->format) {
        out.assign(text);
        return;
    }
    const std::size_t count = std::min(args.size(), kMaxArgs);
    std::array<icu::UnicodeString, kMaxArgs> argNames;
    std::array<icu::Formattable, kMaxArgs> values;
    for (std::size_t i = 0; i < count; ++i) {
        argNames[i] = Utf16(args[i].name);
        values[i] = ToFormattable(args[i].value);
    }
    icu::UnicodeString result;
    UErrorCode status = U_ZERO_ERROR;
    // ICU matches arguments by name here, so their order is free and {0} needs an argument named
    // "0".
    holder->format->format(argNames.data(), values.data(), static_cast<int32_t>(count), result, status);
    if (U_FAILURE(status)) {
        Debug::LogWarning("Cannot format the text of " + e.key + ": " + u_errorName(status));
        out.assign(text);
        return;
    }
    // toUTF8String appends, so the previous text has to be cleared first.
    out.clear();
    result.toUTF8String(out);
}

}  // namespace Engine
