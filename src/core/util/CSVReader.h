#pragma once
// A table of text cells from comma-separated text (the remote economy sheets), walked with a
// cursor. The format is plain: lines end at line feeds, cells end at the separator, and there is
// no quoting or escaping; quote characters are ordinary content and cells are not trimmed. A
// carriage return before a line feed stays at the end of that line's last cell.
//
// The one exception to splitting at every line feed: the line feed that ends the text does not
// start one more (empty) row, so sheets saved with a final newline have no phantom last row.
//
// Reads never fail: a missing cell, a position outside the table or a value that does not parse
// gives the default. Numbers are read in the invariant culture with every number style allowed.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane::Utils {

class CSVReader {
public:
    int currentLine = 0;
    int currentColumn = 0;
    int rows = 0;     // rows in the table
    int columns = 0;  // the largest number of cells in any row
    std::vector<std::vector<std::string>> table;
    char separator = ',';

    // A reader over text, the first skipLines lines dropped. Throws std::out_of_range when
    // skipLines is larger than the number of lines; as many lines as skipLines give no rows.
    static CSVReader Open(std::string_view text, int skipLines = 0, char separator = ',');

    // The row exists and has that cell.
    bool IsPositionValid(int line, int column) const;
    void RewindToStart() { currentLine = currentColumn = 0; }
    // The cell under the cursor exists.
    bool HasNextColumn() const { return IsPositionValid(currentLine, currentColumn); }
    // The row under the cursor exists.
    bool HasNextLine() const { return currentLine >= 0 && currentLine < static_cast<int>(table.size()); }
    // False while the cell under the cursor exists; otherwise whether the row does not exist.
    bool HasReachedEnd() const { return !HasNextColumn() && !HasNextLine(); }
    // The row under the cursor is missing or each of its cells is empty once line feeds, carriage
    // returns and tabs are stripped from both ends (a blank is content).
    bool IsCurrentRowEmpty() const;
    // The rows up to the last one that holds something: a text served with extra line feeds (or
    // blank lines) at its end reads as if it had none. The cursor does not move.
    int RowsWithoutTrailingEmpty() const;
    // Cursor to the next row, cell 0.
    void ReadNextLine();
    // Cursor to the next cell.
    void Skip();

    // Reads at the cursor; each moves the cursor one cell right, also when the cell was missing.
    std::string ReadNextString(std::string_view defaultValue = "");
    int ReadNextInt(int defaultValue = 0);
    float ReadNextFloat(float defaultValue = 0.0f);
    bool ReadNextBool(bool defaultValue = false);
    template <Engine::NamedEnum E>
    E ReadNextEnum(E defaultValue = E{}) {
        E value = GetEnum<E>(currentLine, currentColumn, defaultValue);
        Skip();
        return value;
    }

    // Reads at a given position; the cursor stays.
    std::string GetString(int line, int column, std::string_view defaultValue = "") const;
    int GetInt(int line, int column, int defaultValue = 0) const;
    float GetFloat(int line, int column, float defaultValue = 0.0f) const;
    bool GetBool(int line, int column, bool defaultValue = false) const;
    template <Engine::NamedEnum E>
    E GetEnum(int line, int column, E defaultValue) const {
        const std::string* cell = Cell(line, column);
        return cell ? ParseEnum<E>(*cell).value_or(defaultValue) : defaultValue;
    }

    // Cell parsers. Numbers: blanks around, a sign before or after the digits or parentheses for a
    // negative value, "," between integer digits, "." as the decimal point, an exponent and the
    // currency sign U+00A4. An integer takes a decimal point only with a zero fraction; out of
    // range is no value. Floats are 32-bit and finite (no NaN or infinity texts).
    static std::optional<int> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);
    // "True" or "False" in any letter case, blanks around allowed.
    static std::optional<bool> ParseBool(std::string_view text);
    // A value name in exact letter case, a decimal number (also one no value has), or names
    // separated by commas (their values or-ed together); blanks around allowed.
    template <Engine::NamedEnum E>
    static std::optional<E> ParseEnum(std::string_view text);

private:
    const std::string* Cell(int line, int column) const;
    static std::string_view TrimBlanks(std::string_view text);
    // A decimal integer with an optional sign, within [min, max].
    static std::optional<std::int64_t> ParseDecimal(std::string_view text, std::int64_t min,
                                                    std::uint64_t max);
    static bool IsRowEmpty(const std::vector<std::string>& row);
};

template <Engine::NamedEnum E>
std::optional<E> CSVReader::ParseEnum(std::string_view text) {
    using U = std::underlying_type_t<E>;
    text = TrimBlanks(text);
    if (text.empty()) return std::nullopt;
    char first = text.front();
    if ((first >= '0' && first <= '9') || first == '-' || first == '+') {
        auto number = ParseDecimal(text, static_cast<std::int64_t>(std::numeric_limits<U>::min()),
                                   static_cast<std::uint64_t>(std::numeric_limits<U>::max()));
        if (!number) return std::nullopt;
        return static_cast<E>(static_cast<U>(*number));
    }
    using Bits = std::make_unsigned_t<U>;
    Bits bits = 0;
    while (true) {
        std::size_t comma = text.find(',');
        std::string_view name = TrimBlanks(text.substr(0, comma));
        bool found = false;
        for (const auto& entry : Engine::EnumEntries<E>()) {
            if (entry.name == name) {
                bits = static_cast<Bits>(bits | static_cast<Bits>(static_cast<U>(entry.value)));
                found = true;
                break;
            }
        }
        if (!found) return std::nullopt;
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return static_cast<E>(static_cast<U>(bits));
}

}  // namespace Pellucor::Quarnvane::Utils
