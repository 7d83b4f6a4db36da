#pragma once
// The string table in memory: entries by key id and by key name, a text per locale, placeholders
// filled with ICU's message formatting. A text missing in a locale falls back to the first
// locale's (English); an unknown entry gives a visible "[missing: ...]" text, never an empty one.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/localization/LocArg.h"
#include "engine/localization/StringTableFile.h"

namespace Engine {

class StringDatabase {
public:
    // Checks every text's placeholders; a malformed one throws StringTableError naming the file,
    // line and entry.
    explicit StringDatabase(StringTableData data);
    ~StringDatabase();
    StringDatabase(const StringDatabase&) = delete;
    StringDatabase& operator=(const StringDatabase&) = delete;

    const StringTableData& data() const { return data_; }
    const std::vector<StringTableLocale>& locales() const { return data_.locales; }
    // The index of the locale with that code, or -1.
    int LocaleIndex(std::string_view code) const;

    // The entry's index, or -1.
    int EntryIndex(std::int64_t keyId) const;
    int EntryIndex(std::string_view keyName) const;

    // The text of an entry in a locale (its fallback when the locale has none), with the
    // arguments filled in by name. A placeholder without an argument stays visible as "{name}"
    // and logs a warning. Entries with no placeholders come back exactly as stored.
    std::string Get(std::int64_t keyId, int locale, std::span<const NamedLocArg> args = {}) const;
    std::string Get(std::string_view keyName, int locale, std::span<const NamedLocArg> args = {}) const;

    // Writes the entry's text into `out` (reusing its storage); for callers that refresh often.
    void GetInto(std::string& out, int entry, int locale, std::span<const NamedLocArg> args) const;

    // The placeholder names of an entry's text in a locale ("0", "zoneName"), in order of first use.
    const std::vector<std::string>& Placeholders(int entry, int locale) const;

private:
    struct Compiled;
    int TextLocale(int entry, int locale) const;

    StringTableData data_;
    std::unordered_map<std::int64_t, int> byId_;
    std::unordered_map<std::string, int> byKey_;
    // Per entry and locale: the placeholder names, and the compiled formatter once first used.
    std::vector<std::vector<std::string>> placeholders_;
    mutable std::vector<std::unique_ptr<Compiled>> compiled_;
};

}  // namespace Engine
