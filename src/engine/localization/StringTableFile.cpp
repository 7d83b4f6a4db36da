/*
 * Reads a string table from a folder: locales.txt lists the languages, entries.txt declares the
 * keys, and a file named after each locale code holds the texts. The order matters: the locale
 * count sizes each entry's text slots, and texts are matched by key against the finished entries.
 * ReadLines keeps one element per line even for comments, so index plus one is the line number in
 * messages. The first problem throws StringTableError, so a caller gets a whole table or none.
 */
#include "engine/localization/StringTableFile.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>
#include <unordered_map>

namespace Engine {

namespace {

// Dropping '\r' as well lets files with Windows line ends read the same, since ReadLines opens
// them in binary mode.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// The lines of a file, numbered from 1; comments and blank lines come back empty.
std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw StringTableError(path + ": cannot be read");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        // A UTF-8 byte order mark would otherwise become part of the first word of the file.
        if (lines.empty() && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        const std::string t = Trim(line);
        // '#' starts a comment only as the first visible character, so "RANK = #1" keeps its whole
        // text.
        lines.push_back(t.empty() || t[0] == '#' ? std::string() : line);
    }
    return lines;
}

[[noreturn]] void Fail(const std::string& file, int line, const std::string& entry,
                       const std::string& problem) {
    throw StringTableError(StringTableData::Where(file, line, entry) + problem);
}

bool IsName(const std::string& s) {
    // The cast matters: isalnum is undefined for negative values, which bytes above 127 can be as
    // plain char.
    if (s.empty()) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

std::string Unescape(const std::string& raw, const std::string& file, int line, const std::string& entry) {
    std::string out;
    out.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            out += raw[i];
            continue;
        }
        if (i + 1 >= raw.size()) Fail(file, line, entry, "a backslash ends the text");
        const char next = raw[++i];
        if (next == 'n')
            out += '\n';
        else if (next == '\\')
            out += '\\';
        else
            Fail(file, line, entry, std::string("unknown escape \\") + next);
    }
    return out;
}

void ReadLocales(StringTableData& data) {
    const std::string file = data.folder + "/locales.txt";
    const auto lines = ReadLines(file);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const int n = static_cast<int>(i + 1);
        const auto words = Words(lines[i]);
        if (words.size() < 2) Fail(file, n, words[0], "a locale needs a code and a display name");
        // The name is the rest of the line, so it may contain spaces: "zh Simplified Chinese"
        // gives the code "zh" and the name "Simplified Chinese".
        const std::string name = Trim(Trim(lines[i]).substr(words[0].size()));
        for (const auto& l : data.locales)
            if (l.code == words[0]) Fail(file, n, words[0], "the locale is listed twice");
        data.locales.push_back({words[0], name});
    }
    if (data.locales.empty()) Fail(file, 0, "-", "no locales");
}

void ReadEntries(StringTableData& data) {
    const std::string file = data.folder + "/entries.txt";
    const auto lines = ReadLines(file);
    std::unordered_map<std::int64_t, int> ids;
    std::unordered_map<std::string, int> names;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const int n = static_cast<int>(i + 1);
        auto words = Words(lines[i]);
        StringTableEntry e;
        e.line = n;
        if (words.size() < 2) Fail(file, n, words[0], "an entry needs a key id and an accessor");
        e.accessor = words[1];
        const auto& idText = words[0];
        auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), e.id);
        // from_chars stops at the first character that does not fit: "12x" parses as 12, and only
        // the end check rejects it. A value beyond 64 bits is reported through ec.
        if (ec != std::errc() || end != idText.data() + idText.size())
            Fail(file, n, e.accessor, "the key id '" + idText + "' is not a 64-bit number");
        // "Menu.PLAY" splits into Menu and PLAY and gets the key "Menu/PLAY"; "PLAY" alone keeps
        // the key "PLAY". A second dot ends up in the entry part, where IsName refuses it.
        const auto dot = e.accessor.find('.');
        const std::string group = dot == std::string::npos ? "" : e.accessor.substr(0, dot);
        const std::string entry = dot == std::string::npos ? e.accessor : e.accessor.substr(dot + 1);
        if ((dot != std::string::npos && !IsName(group)) || !IsName(entry))
            Fail(file, n, e.accessor, "the accessor must be Group.ENTRY or ENTRY");
        e.key = group.empty() ? entry : group + "/" + entry;
        for (std::size_t w = 2; w < words.size(); ++w) {
            // Replaces the derived key, and language files must then use the new one:
            // key=Shop/Title is found as Title under [Shop].
            if (words[w].rfind("key=", 0) == 0) {
                e.key = words[w].substr(4);
                if (e.key.empty()) Fail(file, n, e.accessor, "empty key name");
            } else if (IsName(words[w])) {
                e.params.push_back(words[w]);
            } else {
                Fail(file, n, e.accessor, "the parameter '" + words[w] + "' is not a name");
            }
        }
        // emplace does not overwrite, so on a duplicate the iterator gives the line of the earlier
        // entry.
        if (auto [it, fresh] = ids.emplace(e.id, n); !fresh)
            Fail(file, n, e.accessor, "the key id is also used on line " + std::to_string(it->second));
        if (auto [it, fresh] = names.emplace(e.key, n); !fresh)
            Fail(file, n, e.accessor,
                 "the key name " + e.key + " is also used on line " + std::to_string(it->second));
        // Accessors share the map with key names. The leading dot keeps an entry whose key and
        // accessor are both PLAY from clashing with itself.
        if (auto [it, fresh] = names.emplace("." + e.accessor, n); !fresh)
            Fail(file, n, e.accessor, "the accessor is also declared on line " + std::to_string(it->second));
        data.entries.push_back(std::move(e));
    }
}

void ReadTexts(StringTableData& data, std::size_t locale,
               const std::unordered_map<std::string, std::size_t>& byKey) {
    const std::string file = data.LanguageFile(locale);
    const auto lines = ReadLines(file);
    // A header holds until the next one. Entries without a group must come before the first
    // header, since an empty group name is refused.
    std::string group;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const int n = static_cast<int>(i + 1);
        const std::string line = Trim(lines[i]);
        if (line[0] == '[') {
            // A lone "[" fails this test, so size() - 2 below cannot wrap around.
            if (line.back() != ']') Fail(file, n, line, "a group header is [Name]");
            group = Trim(line.substr(1, line.size() - 2));
            if (!IsName(group)) Fail(file, n, line, "the group name is not a name");
            continue;
        }
        // Only the first '=' separates, so the text itself may contain more: "SUM = a = b" has the
        // text "a = b".
        const auto eq = line.find('=');
        // Without '=' the entry is named by the line's first word.
        const std::string name = eq == std::string::npos ? Words(line)[0] : Trim(line.substr(0, eq));
        const std::string key = group.empty() ? name : group + "/" + name;
        if (eq == std::string::npos) Fail(file, n, key, "expected ENTRY = text");
        const auto found = byKey.find(key);
        if (found == byKey.end()) Fail(file, n, key, "no such entry in entries.txt");
        StringTableEntry& e = data.entries[found->second];
        // Lines count from 1, so 0 means that no text was read yet for this locale.
        if (e.textLines[locale] != 0)
            Fail(file, n, key, "the entry's text is also on line " + std::to_string(e.textLines[locale]));
        // Trimming comes before unescaping, so blanks around the text are dropped while a \n
        // written at its edge survives.
        std::string text = Unescape(Trim(line.substr(eq + 1)), file, n, key);
        // StringDatabase reads an empty text as a missing one, so a blank value would silently
        // turn into the fallback.
        if (text.empty()) Fail(file, n, key, "empty text (leave the entry out to show the fallback)");
        e.texts[locale] = std::move(text);
        e.textLines[locale] = n;
    }
}

}  // namespace

std::string StringTableData::LanguageFile(std::size_t locale) const {
    return folder + "/" + locales.at(locale).code + ".txt";
}

std::string StringTableData::Where(const std::string& file, int line, const std::string& entry) {
    return file + ":" + std::to_string(line) + ": entry " + entry + ": ";
}

StringTableData ReadStringTableEntries(const std::string& folder) {
    StringTableData data;
    data.folder = folder;
    ReadLocales(data);
    ReadEntries(data);
    for (auto& e : data.entries) {
        e.texts.assign(data.locales.size(), std::string());
        e.textLines.assign(data.locales.size(), 0);
    }
    return data;
}

StringTableData ReadStringTable(const std::string& folder) {
    StringTableData data = ReadStringTableEntries(folder);
    std::unordered_map<std::string, std::size_t> byKey;
    for (std::size_t i = 0; i < data.entries.size(); ++i) byKey.emplace(data.entries[i].key, i);
    // Each listed locale needs its file, since ReadLines throws for one it cannot open. An entry
    // without a text is no error here, even if no locale has one.
    for (std::size_t l = 0; l < data.locales.size(); ++l) ReadTexts(data, l, byKey);
    return data;
}

}  // namespace Engine
