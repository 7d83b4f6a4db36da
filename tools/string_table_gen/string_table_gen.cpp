// Writes the game's text accessors (LocalizedStrings.h) and key ids (LocalizationIds.h) from the
// string table's entry list, so that code and table cannot drift apart. A file is rewritten only
// when its content changes, so editing translations rebuilds nothing.
// Usage: string_table_gen <table folder> <output folder>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/localization/StringTableFile.h"

namespace {

struct Group {
    std::string name;  // "" for the top level
    std::vector<const Engine::StringTableEntry*> entries;
};

std::vector<Group> Groups(const Engine::StringTableData& data) {
    std::vector<Group> groups(1);
    std::map<std::string, std::size_t> index{{"", 0}};
    for (const auto& e : data.entries) {
        const auto dot = e.accessor.find('.');
        const std::string group = dot == std::string::npos ? "" : e.accessor.substr(0, dot);
        auto [it, fresh] = index.emplace(group, groups.size());
        if (fresh) groups.push_back({group, {}});
        groups[it->second].entries.push_back(&e);
    }
    return groups;
}

std::string EntryName(const Engine::StringTableEntry& e) {
    const auto dot = e.accessor.find('.');
    return dot == std::string::npos ? e.accessor : e.accessor.substr(dot + 1);
}

// "p0".."p3" fill the positional placeholders {0}..{3}; other names fill placeholders of that name.
std::string PlaceholderOf(const std::string& param) {
    if (param.size() == 2 && param[0] == 'p' && param[1] >= '0' && param[1] <= '9') return param.substr(1);
    return param;
}

const char* kHeader =
    "#pragma once\n"
    "// Generated at build time by tools/string_table_gen from data/localization/entries.txt.\n"
    "// Do not edit: add or change entries in the table.\n";

std::string Ids(const std::vector<Group>& groups) {
    std::ostringstream out;
    out << kHeader << "#include <cstdint>\n\nnamespace Pellucor::Quarnvane::Localization {\n\n"
        << "// The key id of every string-table entry.\nstruct LocalizationIds {\n";
    for (const auto& g : groups) {
        const std::string indent = g.name.empty() ? "    " : "        ";
        if (!g.name.empty()) out << "    struct " << g.name << " {\n";
        for (const auto* e : g.entries)
            out << indent << "static constexpr std::int64_t " << EntryName(*e) << " = " << e->id << "LL;\n";
        if (!g.name.empty()) out << "    };\n";
    }
    out << "};\n\n}  // namespace Pellucor::Quarnvane::Localization\n";
    return out.str();
}

std::string Strings(const std::vector<Group>& groups) {
    std::ostringstream out;
    out << kHeader
        << "#include <cstdint>\n#include <string>\n\n#include "
           "\"engine/localization/LocalizationSystem.h\"\n\n"
        << "namespace Pellucor::Quarnvane::Localization {\n\n"
        << "// Every string-table entry's text in the selected locale, asked afresh on every call.\n"
        << "struct LocalizedStrings {\n";
    for (const auto& g : groups) {
        const std::string indent = g.name.empty() ? "    " : "        ";
        if (!g.name.empty()) out << "    struct " << g.name << " {\n";
        for (const auto* e : g.entries) {
            out << indent << "static std::string " << EntryName(*e) << "(";
            for (std::size_t i = 0; i < e->params.size(); ++i)
                out << (i ? ", " : "") << "const Engine::LocArg& " << e->params[i];
            out << ") { return Engine::LocalizedText(" << e->id << "LL";
            if (!e->params.empty()) {
                out << ", {";
                for (std::size_t i = 0; i < e->params.size(); ++i)
                    out << (i ? ", " : "") << "{\"" << PlaceholderOf(e->params[i]) << "\", " << e->params[i]
                        << "}";
                out << "}";
            }
            out << "); }\n";
        }
        if (!g.name.empty()) out << "    };\n";
    }
    out << "};\n\n}  // namespace Pellucor::Quarnvane::Localization\n";
    return out.str();
}

bool WriteIfChanged(const std::string& path, const std::string& content) {
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream old;
        old << in.rdbuf();
        if (in && old.str() == content) return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: string_table_gen <table folder> <output folder>\n");
        return 2;
    }
    try {
        const Engine::StringTableData data = Engine::ReadStringTableEntries(argv[1]);
        const auto groups = Groups(data);
        const std::string dir = argv[2];
        if (!WriteIfChanged(dir + "/LocalizationIds.h", Ids(groups)) ||
            !WriteIfChanged(dir + "/LocalizedStrings.h", Strings(groups))) {
            std::fprintf(stderr, "string_table_gen: cannot write into %s\n", dir.c_str());
            return 1;
        }
    } catch (const Engine::StringTableError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
