/*
 * Checks a CSV reader that splits text into a table of string cells and converts them only when
 * they are read. Cells are reached either by row and column or through a cursor that moves one
 * cell or one line at a time. Both ways fall back to a default when the position is outside the
 * table or the text does not convert. The static parse functions return an optional instead, so
 * the tests can see a failed conversion directly.
 */
#include "core/util/CSVReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

#include "engine/serialization/Enum.h"

using Pellucor::Quarnvane::Utils::CSVReader;

namespace {

enum class Zone { NewZealand = 0, Japan = 1, Spain = 2 };
ENGINE_ENUM(Zone, NewZealand, Japan, Spain)
enum class Flags : unsigned { None = 0, A = 1, B = 2, C = 4 };
// The values are single bits, so names can be combined; the unsigned base type matters for the
// negative case below.
ENGINE_ENUM(Flags, None, A, B, C)

TEST(CSVReader, SplitsAtLineFeedsAndSeparatorsOnly) {
    CSVReader r = CSVReader::Open("a,b\nc");
    EXPECT_EQ(r.rows, 2);
    // The column count is that of the widest row. Rows keep their own length, so the second one
    // has a single cell.
    EXPECT_EQ(r.columns, 2);
    ASSERT_EQ(r.table[1].size(), 1u);

    // No quoting: quotes are content, and a quoted separator or line feed still splits.
    r = CSVReader::Open("\"x,y\",\"say \"\"hi\"\"\"\n\"two\nlines\"");
    // The line feed inside the quotes splits too, which makes three rows out of two quoted lines.
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(r.GetString(0, 0), "\"x");
    EXPECT_EQ(r.GetString(0, 1), "y\"");
    EXPECT_EQ(r.GetString(0, 2), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(r.GetString(1, 0), "\"two");
    EXPECT_EQ(r.GetString(2, 0), "lines\"");

    // Empty cells and empty lines are kept; cells are not trimmed.
    r = CSVReader::Open("a,,c\n\n, x ,");
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(r.columns, 3);
    // An empty cell that exists is returned as empty; the default is for positions outside the
    // table.
    EXPECT_EQ(r.GetString(0, 1, "default"), "");
    ASSERT_EQ(r.table[1].size(), 1u);
    EXPECT_EQ(r.GetString(2, 1), " x ");
    EXPECT_EQ(r.GetString(2, 2, "default"), "");
}

TEST(CSVReader, TheFinalLineFeedAddsNoRow) {
    // Skips one header line and splits at semicolons.
    CSVReader r = CSVReader::Open("gold;gems\r\n10;2\r\n", 1, ';');
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(r.GetString(0, 1), "2\r");  // the carriage return stays in the last cell
    // Number parsing ignores the trailing carriage return that the string keeps.
    EXPECT_EQ(r.GetInt(0, 1), 2);

    EXPECT_EQ(CSVReader::Open("a\n\n").rows, 2);  // only the last line feed is special
    // Empty text still counts as one empty row, while skipping the only line leaves none. Skipping
    // more lines than there are throws.
    EXPECT_EQ(CSVReader::Open("").rows, 1);
    EXPECT_EQ(CSVReader::Open("header\n", 1).rows, 0);
    EXPECT_EQ(CSVReader::Open("header", 1).rows, 0);
    EXPECT_EQ(CSVReader::Open("header", 1).columns, 0);
    EXPECT_THROW(CSVReader::Open("header", 2), std::out_of_range);
}

TEST(CSVReader, CursorWalksRowsAndReadsPastTheEndAsDefaults) {
    CSVReader r = CSVReader::Open("name,5,1.5,true,Japan\n\r\t,\t\n ");
    EXPECT_EQ(r.ReadNextString(), "name");
    EXPECT_EQ(r.ReadNextInt(), 5);
    EXPECT_FLOAT_EQ(r.ReadNextFloat(), 1.5f);
    EXPECT_TRUE(r.ReadNextBool());
    EXPECT_EQ(r.ReadNextEnum<Zone>(), Zone::Japan);
    EXPECT_FALSE(r.HasNextColumn());
    // Reading past the last cell gives the default but still moves the cursor: five cells and this
    // read leave it at 6.
    EXPECT_EQ(r.ReadNextInt(-1), -1);
    EXPECT_EQ(r.currentColumn, 6);
    EXPECT_FALSE(r.HasReachedEnd());
    EXPECT_FALSE(r.IsCurrentRowEmpty());

    r.ReadNextLine();
    EXPECT_TRUE(r.IsCurrentRowEmpty());  // only carriage returns and tabs
    r.ReadNextLine();
    EXPECT_FALSE(r.IsCurrentRowEmpty());  // a blank is content
    // This steps past the third and last row, where the row counts as empty and the end is
    // reached.
    r.ReadNextLine();
    EXPECT_TRUE(r.IsCurrentRowEmpty());
    EXPECT_TRUE(r.HasReachedEnd());

    r.RewindToStart();
    EXPECT_EQ(r.GetString(0, 0), "name");
    // One position beyond each side of the table: row too low, column too low, row too high,
    // column too high.
    for (auto [line, column] : {std::pair{-1, 0}, {0, -1}, {99, 0}, {0, 99}}) {
        EXPECT_FALSE(r.IsPositionValid(line, column));
        EXPECT_EQ(r.GetInt(line, column, 7), 7);
        EXPECT_EQ(r.GetString(line, column, "d"), "d");
    }
}

TEST(CSVReader, NumbersTakeEveryInvariantStyle) {
    struct Case {
        const char* text;
        std::optional<int> integer;
        std::optional<float> real;
    };
    // An empty optional means the text must be rejected. Commas before the decimal point are
    // dropped without checking group sizes, so "1,5" is 15. An integer may be written with a point
    // or exponent if its value is whole: "1.5E1" is 15, but "2.5" is no int. 2147483648 is one
    // past the int range and only parses as a float. "1e-400" is too small for a float and becomes
    // 0, while "1e400" is too large and fails.
    const Case cases[] = {
        {"42", 42, 42.0f},
        {" \t-7 \r", -7, -7.0f},
        {"7-", -7, -7.0f},
        {"+3", 3, 3.0f},
        {"(12)", -12, -12.0f},
        {"1,5", 15, 15.0f},
        {"1,234,567", 1234567, 1234567.0f},
        {"2.0", 2, 2.0f},
        {"2.5", std::nullopt, 2.5f},
        {".5", std::nullopt, 0.5f},
        {"1e3", 1000, 1000.0f},
        {"1.5E1", 15, 15.0f},
        {"15e-1", std::nullopt, 1.5f},
        {"\xC2\xA4"
         "5",
         5, 5.0f},
        {"2147483647", 2147483647, 2147483647.0f},
        {"-2147483648", std::numeric_limits<int>::min(), -2147483648.0f},
        {"2147483648", std::nullopt, 2147483648.0f},
        {"1e400", std::nullopt, std::nullopt},
        {"1e-400", std::nullopt, 0.0f},
        {"0e99999", 0, 0.0f},
        {"", std::nullopt, std::nullopt},
        {"abc", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {",5", std::nullopt, std::nullopt},
        {"-5-", std::nullopt, std::nullopt},
        {"(5", std::nullopt, std::nullopt},
        {"1,5.", 15, 15.0f},
        {"NaN", std::nullopt, std::nullopt},
        {"Infinity", std::nullopt, std::nullopt},
        {"0x10", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CSVReader::ParseInt(c.text), c.integer) << '"' << c.text << '"';
        EXPECT_EQ(CSVReader::ParseFloat(c.text), c.real) << '"' << c.text << '"';
    }
    // The semicolon separator keeps "1,5" together as one cell.
    CSVReader r = CSVReader::Open("1,5;x", 0, ';');
    EXPECT_EQ(r.GetInt(0, 0), 15);
    EXPECT_EQ(r.GetInt(0, 1, 9), 9);
}

TEST(CSVReader, BooleansAndEnums) {
    CSVReader r = CSVReader::Open("TRUE, false ,1,yes");
    EXPECT_TRUE(r.GetBool(0, 0));
    // Blanks around the word are ignored; the true default shows that the false was really read.
    EXPECT_FALSE(r.GetBool(0, 1, true));
    EXPECT_TRUE(r.GetBool(0, 2, true));  // 1 is not a yes/no text: the default
    // "yes" is not accepted either, so the result is the implicit default, false.
    EXPECT_FALSE(r.GetBool(0, 3));

    EXPECT_EQ(CSVReader::ParseEnum<Zone>("Spain"), Zone::Spain);
    EXPECT_EQ(CSVReader::ParseEnum<Zone>(" Spain\r"), Zone::Spain);
    EXPECT_EQ(CSVReader::ParseEnum<Zone>("spain"), std::nullopt);      // exact letter case
    EXPECT_EQ(CSVReader::ParseEnum<Zone>("7"), static_cast<Zone>(7));  // numbers need no value
    EXPECT_EQ(CSVReader::ParseEnum<Zone>("-1"), static_cast<Zone>(-1));
    EXPECT_EQ(CSVReader::ParseEnum<Zone>("99999999999"), std::nullopt);
    // Comma-separated names are combined by bits: A is 1 and C is 4, giving 5. One unknown name
    // rejects the whole text.
    EXPECT_EQ(CSVReader::ParseEnum<Flags>("A, C"), static_cast<Flags>(5));
    EXPECT_EQ(CSVReader::ParseEnum<Flags>("A,D"), std::nullopt);
    // The base type of Flags is unsigned, so -1 does not fit, whereas Zone accepts it above.
    EXPECT_EQ(CSVReader::ParseEnum<Flags>("-1"), std::nullopt);
    EXPECT_EQ(r.GetEnum<Zone>(0, 0, Zone::Japan), Zone::Japan);
}

}  // namespace
