#pragma once
// The string table's files, as people edit them (data/localization):
//   locales.txt   one locale a line: its code, then its display name; the first is the fallback
//   entries.txt   one entry a line: key id, accessor (Group.ENTRY or ENTRY), the accessor's
//                 parameters, and "key=<name>" where the key name is not Group/ENTRY
//   <code>.txt    the texts of one language: "[Group]" opens a group, "ENTRY = text" sets one
//                 text (before any group: the top-level entries); "\n" is a line break, "\\" a
//                 backslash. A language may leave an entry out; it then shows the fallback text.
// Lines starting with '#' and blank lines are ignored everywhere. Reading needs no ICU, so the
// build's accessor generator shares it.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {

// A malformed table file; the message names the file, the line and the entry.
class StringTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct StringTableLocale {
    std::string code;
    std::string displayName;
};

struct StringTableEntry {
    std::int64_t id = 0;
    std::string accessor;             // "Bootstrap.LOADINGMESSAGE_1", "RANK"
    std::string key;                  // "Bootstrap/LOADINGMESSAGE_1", "RANK", "Language/Deutsch"
    std::vector<std::string> params;  // the accessor's parameter names, in order
    int line = 0;                     // in entries.txt
    std::vector<std::string> texts;   // per locale, in the order of locales; "" when missing
    std::vector<int> textLines;       // per locale: the line of the text in its file, 0 when missing
};

struct StringTableData {
    std::string folder;
    std::vector<StringTableLocale> locales;
    std::vector<StringTableEntry> entries;

    std::string LanguageFile(std::size_t locale) const;
    // "<folder>/<file>:<line>: entry <key>: <problem>"
    static std::string Where(const std::string& file, int line, const std::string& entry);
};

// locales.txt and entries.txt only.
StringTableData ReadStringTableEntries(const std::string& folder);
// Everything: the entries and every language's texts.
StringTableData ReadStringTable(const std::string& folder);

}  // namespace Engine
