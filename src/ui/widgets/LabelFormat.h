#pragma once
// Composite format strings filled into a text the caller keeps, for labels that refresh often.
// Items are "{index[,alignment][:format]}" and "{{" and "}}" stand for braces, as in the game's
// other texts; the caller's writer appends each item's value. Once the text's storage is large
// enough, nothing is allocated. Text that is not a well-formed item is copied as it stands.
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {
class Text;
}

namespace Pellucor::Quarnvane::UI {

// Appends value as a decimal number, zero-padded to the number of characters of a format made of
// zeros only ("00" gives "05"); any other format gives the plain number.
void AppendInteger(std::string& out, long long value, std::string_view format = {});

// Writes `text` into the label unless it already shows exactly that. A null label is skipped.
void SetLabelText(Engine::Text* label, std::string_view text);

// Clears `out` and fills it with `format`; write(out, index, itemFormat) appends item `index`.
template <class Writer>
void FormatInto(std::string& out, std::string_view format, Writer&& write) {
    out.clear();
    std::size_t i = 0;
    while (i < format.size()) {
        // Text up to the next brace in one piece.
        std::size_t brace = i;
        while (brace < format.size() && format[brace] != '{' && format[brace] != '}') ++brace;
        out.append(format.data() + i, brace - i);
        if (brace == format.size()) break;
        i = brace;
        const char c = format[i];
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out.push_back(c);
            i += 2;
            continue;
        }
        const std::size_t close = c == '{' ? format.find('}', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out.push_back(c);
            ++i;
            continue;
        }
        // Index, then an optional ",alignment" and ":format".
        const std::string_view item = format.substr(i + 1, close - i - 1);
        std::size_t p = 0;
        int index = 0;
        while (p < item.size() && item[p] >= '0' && item[p] <= '9') index = index * 10 + (item[p++] - '0');
        int alignment = 0;
        bool ok = p > 0;
        if (ok && p < item.size() && item[p] == ',') {
            ++p;
            const bool negative = p < item.size() && item[p] == '-';
            if (negative) ++p;
            const std::size_t digits = p;
            while (p < item.size() && item[p] >= '0' && item[p] <= '9')
                alignment = alignment * 10 + (item[p++] - '0');
            ok = p > digits;
            if (negative) alignment = -alignment;
        }
        std::string_view itemFormat;
        if (ok && p < item.size()) {
            ok = item[p] == ':';
            itemFormat = item.substr(p + 1);
        }
        if (!ok) {
            out.push_back(c);
            ++i;
            continue;
        }
        const std::size_t start = out.size();
        write(out, index, itemFormat);
        const std::size_t width = out.size() - start;
        const std::size_t wanted = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        if (width < wanted) {
            if (alignment > 0)
                out.insert(start, wanted - width, ' ');
            else
                out.append(wanted - width, ' ');
        }
        i = close + 1;
    }
}

}  // namespace Pellucor::Quarnvane::UI
