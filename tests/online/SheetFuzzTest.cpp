// Fuzz drivers of the economy sheet parsers: a seeded mutation loop over the shipped sheets
// (data/sheets), run on the shipped registry. Every mutated sheet must be parsed without a crash or
// a sanitizer report, accepted exactly when data is handed out, and an accepted one applied. CI
// runs a short fixed number of inputs per parser (also in the sanitizer build);
// QV_SHEET_FUZZ_RUNS and QV_SHEET_FUZZ_SEED run longer or other loops by hand.
//
// A second test cuts each sheet whose meaning fixes its length at every line: no cut may go live.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "online/SheetTestWorld.h"

namespace Pellucor::Quarnvane {
namespace {

using Pending = AbstractRemoteEconomyObject::AbstractPendingData;

unsigned long EnvNumber(const char* name, unsigned long fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    return end && *end == '\0' ? value : fallback;
}

// Cells and bytes that parsers have tripped over: signs, limits, non-numbers, separators.
const std::vector<std::string>& Tokens() {
    static const std::vector<std::string> tokens = {
        ",",
        "\n",
        "\r\n",
        "-",
        "-1",
        "0",
        "NaN",
        "inf",
        "1e39",
        "2147483648",
        "-2147483649",
        "\"",
        ";",
        " ",
        "\t",
        "\xff",
        std::string(1, '\0'),
        "Gold",
        "9999999999999",
        "(5)",
        "1,000",
        "0.5",
        "-0",
        "USA",
        "Undefined",
    };
    return tokens;
}

class Mutator {
public:
    explicit Mutator(unsigned long seed) : rng_(static_cast<std::mt19937::result_type>(seed)) {}

    std::string Mutate(std::string text) {
        const int count = Pick(1, 4);
        for (int i = 0; i < count; ++i) MutateOnce(text);
        return text;
    }

private:
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
    std::size_t Position(const std::string& text) {
        return static_cast<std::size_t>(Pick(0, static_cast<int>(text.size())));
    }
    const std::string& Token() {
        return Tokens()[static_cast<std::size_t>(Pick(0, int(Tokens().size()) - 1))];
    }

    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::string line;
        std::istringstream in(text);
        while (std::getline(in, line)) lines.push_back(line);
        return lines;
    }
    static std::string Join(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\n";
        return text;
    }

    void MutateOnce(std::string& text) {
        switch (Pick(0, 7)) {
            case 0:  // one byte changed
                if (!text.empty()) text[Position(text) % text.size()] = static_cast<char>(Pick(0, 255));
                break;
            case 1:  // a token inserted
                text.insert(Position(text), Token());
                break;
            case 2: {  // a span deleted
                const std::size_t at = Position(text);
                text.erase(at, static_cast<std::size_t>(Pick(1, 16)));
                break;
            }
            case 3:  // cut short
                text.resize(Position(text));
                break;
            default: {  // line edits: duplicate, delete, swap, or replace a cell
                std::vector<std::string> lines = Lines(text);
                if (lines.empty()) break;
                const auto a = static_cast<std::size_t>(Pick(0, int(lines.size()) - 1));
                const auto b = static_cast<std::size_t>(Pick(0, int(lines.size()) - 1));
                const int edit = Pick(0, 3);
                if (edit == 0) {
                    lines.insert(lines.begin() + static_cast<long>(a), lines[b]);
                } else if (edit == 1) {
                    lines.erase(lines.begin() + static_cast<long>(a));
                } else if (edit == 2) {
                    std::swap(lines[a], lines[b]);
                } else {
                    std::string& line = lines[a];
                    std::vector<std::size_t> commas{0};
                    for (std::size_t i = 0; i < line.size(); ++i)
                        if (line[i] == ',') commas.push_back(i + 1);
                    const std::size_t start =
                        commas[static_cast<std::size_t>(Pick(0, int(commas.size()) - 1))];
                    const std::size_t end = std::min(line.find(',', start), line.size());
                    line.replace(start, end - start, Token());
                }
                text = Join(lines);
                break;
            }
        }
    }

    std::mt19937 rng_;
};

class SheetFuzzTest : public ProgressionSheets::SheetWorld {
protected:
    void SetUp() override {
        SheetWorld::SetUp();
        LoadDataFolder();
        sheets = Engine::AssetStore::Current().All<AbstractRemoteEconomyObject>();
    }

    // data/sheets/<baseKey in lower case>.csv
    std::string SeedOf(const AbstractRemoteEconomyObject& sheet) const {
        std::string file = sheet.baseKey;
        for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::ifstream in(DataFolder() + "/sheets/" + file + ".csv", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Parses; an accepted sheet is applied to a copy of the table. False when the parser broke
    // its contract (success without data or the other way round).
    bool ParseAndApply(AbstractRemoteEconomyObject& sheet, const std::string& csv, bool* accepted) {
        std::unique_ptr<Pending> data;
        try {
            *accepted = sheet.ParseCSV(csv, data);
        } catch (const std::exception&) {
            // The download catches and logs these; the sheet counts as rejected.
            *accepted = false;
            return true;
        }
        if (*accepted != (data != nullptr)) return false;
        if (*accepted) Engine::Instantiate(sheet)->ApplyData(data.get());
        return true;
    }

    std::vector<AbstractRemoteEconomyObject*> sheets;
};

TEST_F(SheetFuzzTest, MutatedSheetsAreParsedSafely) {
    const unsigned long runs = EnvNumber("QV_SHEET_FUZZ_RUNS", 400);
    const unsigned long seed = EnvNumber("QV_SHEET_FUZZ_SEED", 20260101);
    ASSERT_EQ(sheets.size(), 19u);
    for (AbstractRemoteEconomyObject* sheet : sheets) {
        SCOPED_TRACE(sheet->baseKey + " (QV_SHEET_FUZZ_SEED=" + std::to_string(seed) + ")");
        const std::string original = SeedOf(*sheet);
        ASSERT_FALSE(original.empty());
        bool accepted = false;
        ASSERT_TRUE(ParseAndApply(*sheet, original, &accepted));
        ASSERT_TRUE(accepted) << "the seed sheet itself parses\n" << Errors();

        Mutator mutator(seed + std::hash<std::string>{}(sheet->baseKey));
        int acceptedCount = 0;
        for (unsigned long run = 0; run < runs; ++run) {
            const std::string csv = mutator.Mutate(original);
            errors.clear();
            ASSERT_TRUE(ParseAndApply(*sheet, csv, &accepted)) << "input " << run << ":\n" << csv;
            acceptedCount += accepted ? 1 : 0;
        }
        // Not a rule, a sign the loop reaches both ends: some mutations are harmless.
        RecordProperty(sheet->baseKey + "_accepted", acceptedCount);
    }
}

// Tables whose meaning fixes their length (by zone, tier, level, category or day): every cut of
// the sheet after a line that leaves content out must be rejected. (The bot settings are left out:
// their last two rows, the enhanced-fuel rates, may be missing by design.)
TEST_F(SheetFuzzTest, EveryLineCutOfAFixedLengthSheetIsRejected) {
    const std::set<std::string> fixedLength = {
        "EscalatingDailyRewards",   "RaceRewards", "QuarnStashTiers", "DailyDeals", "PlayerProgression",
        "PlayerProgressionRewards", "StartPackage"};
    int checked = 0;
    for (AbstractRemoteEconomyObject* sheet : sheets) {
        if (!fixedLength.contains(sheet->baseKey)) continue;
        ++checked;
        SCOPED_TRACE(sheet->baseKey);
        const std::string original = SeedOf(*sheet);
        // The last line that holds anything but separators: cuts from there on lose nothing.
        std::size_t lastContent = 0;
        for (std::size_t at = 0, next; at < original.size(); at = next + 1) {
            next = original.find('\n', at);
            if (next == std::string::npos) next = original.size();
            if (original.find_first_not_of(",\r", at) < next) lastContent = at;
        }
        for (std::size_t at = original.find('\n'); at != std::string::npos && at < lastContent;
             at = original.find('\n', at + 1)) {
            bool accepted = true;
            ASSERT_TRUE(ParseAndApply(*sheet, original.substr(0, at + 1), &accepted));
            EXPECT_FALSE(accepted) << "cut after byte " << at << " went live";
        }
    }
    EXPECT_EQ(checked, static_cast<int>(fixedLength.size())) << "a base key in the list is misspelt";
}

}  // namespace
}  // namespace Pellucor::Quarnvane
