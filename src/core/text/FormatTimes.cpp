// Dates in the standard and custom forms, and time spans in c, g, G and custom patterns.
#include <cstdint>
#include <string>

#include "core/text/Format.h"
#include "core/text/FormatParts.h"

namespace Pellucor {

using FormatParts::Bad;

namespace {

// ---- time spans ----

std::string Pad(std::int64_t value, int width) {
    // Widens but never cuts: 123 at width 2 stays "123".
    std::string s = std::to_string(value);
    while (static_cast<int>(s.size()) < width) s.insert(s.begin(), '0');
    return s;
}

// Takes the leading digits of the seven-digit fraction, so it cuts and does not round: 1234567
// with count 3 gives "123". The zeros padded on the left hold the place value, as 50000 ticks are
// "0050000". count must not exceed 7.
std::string FractionDigits(std::int64_t ticksOfSecond, int count, bool trim) {
    std::string all = Pad(ticksOfSecond, 7).substr(0, static_cast<size_t>(count));
    if (trim)
        while (!all.empty() && all.back() == '0') all.pop_back();
    return all;
}

// Formats the magnitude only; the sign is not written here, and FormatTimeSpan adds it for "g" and
// "G". Days are the full count, while hours, minutes and seconds are remainders within the next
// larger unit.
std::string TimeSpanCustom(Engine::TimeSpan span, std::string_view format) {
    std::int64_t ticks = span.Ticks();
    // Negating as unsigned keeps the smallest 64-bit value valid, where a signed negation would
    // overflow.
    std::uint64_t abs = ticks < 0 ? 0 - static_cast<std::uint64_t>(ticks) : static_cast<std::uint64_t>(ticks);
    std::int64_t days =
        static_cast<std::int64_t>(abs / static_cast<std::uint64_t>(Engine::TimeSpan::TicksPerDay));
    auto part = [&](std::int64_t per, std::int64_t mod) {
        // Whole units of per, wrapped at mod. For 90061 seconds the hours are 25 % 24 = 1 and the
        // minutes 1501 % 60 = 1.
        return static_cast<std::int64_t>(abs / static_cast<std::uint64_t>(per) %
                                         static_cast<std::uint64_t>(mod));
    };
    std::int64_t hours = part(Engine::TimeSpan::TicksPerHour, 24);
    std::int64_t minutes = part(Engine::TimeSpan::TicksPerMinute, 60);
    std::int64_t seconds = part(Engine::TimeSpan::TicksPerSecond, 60);
    std::int64_t fraction =
        static_cast<std::int64_t>(abs % static_cast<std::uint64_t>(Engine::TimeSpan::TicksPerSecond));

    // The '%' prefix marks a single letter as a custom pattern and is not output. Anywhere else
    // outside quotes and escapes, '%' is rejected below.
    if (format.size() == 2 && format[0] == '%') format.remove_prefix(1);
    std::string out;
    for (size_t i = 0; i < format.size();) {
        char c = format[i];
        // Equal letters form one specifier, and the run length is its width. Quotes and
        // backslashes ignore the run and move i themselves, which is why they use continue.
        size_t run = 1;
        while (i + run < format.size() && format[i + run] == c) ++run;
        switch (c) {
            case 'd':
                if (run > 8) Bad("Invalid time span format: " + std::string(format));
                out += Pad(days, static_cast<int>(run));
                break;
            case 'h':
            case 'm':
            case 's':
                if (run > 2) Bad("Invalid time span format: " + std::string(format));
                out += Pad(c == 'h' ? hours : (c == 'm' ? minutes : seconds), static_cast<int>(run));
                break;
            case 'f':
            case 'F':
                if (run > 7) Bad("Invalid time span format: " + std::string(format));
                out += FractionDigits(fraction, static_cast<int>(run), c == 'F');
                break;
            case '\'':
            case '"': {
                size_t end = format.find(c, i + 1);
                if (end == std::string_view::npos) Bad("Unterminated quote in time span format");
                out += format.substr(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            case '\\':
                if (i + 1 >= format.size()) Bad("Invalid time span format: " + std::string(format));
                out += format[i + 1];
                i += 2;
                continue;
            default:
                // Plain separators are rejected too: a ':' has to be escaped or quoted, as the
                // patterns in FormatTimeSpan do. Bad does not return, so no case falls out of
                // here.
                Bad("Invalid time span format: " + std::string(format));
        }
        i += run;
    }
    return out;
}

}  // namespace

std::string FormatDateTime(const Engine::DateTime& value, std::string_view format) {
    if (format.empty()) return value.ToString("MM/dd/yyyy HH:mm:ss");
    if (format.size() == 1) {
        // Case matters for d, t, g and f, where the capital picks a longer form. The letters
        // grouped below mean the same in either case, except 's' and 'u', which exist in lower
        // case only.
        switch (format[0]) {
            case 'd':
                return value.ToString("MM/dd/yyyy");
            case 'D':
                return value.ToString("dddd, dd MMMM yyyy");
            case 't':
                return value.ToString("HH:mm");
            case 'T':
                return value.ToString("HH:mm:ss");
            case 'g':
                return value.ToString("MM/dd/yyyy HH:mm");
            case 'G':
                return value.ToString("MM/dd/yyyy HH:mm:ss");
            case 'f':
                return value.ToString("dddd, dd MMMM yyyy HH:mm");
            case 'F':
                return value.ToString("dddd, dd MMMM yyyy HH:mm:ss");
            case 'M':
            case 'm':
                return value.ToString("MMMM dd");
            case 'Y':
            case 'y':
                return value.ToString("yyyy MMMM");
            case 'R':
            case 'r':
                // The apostrophes make the colons and GMT literal text, so the M is not taken for
                // a month.
                return value.ToString("ddd, dd MMM yyyy HH':'mm':'ss 'GMT'");
            case 'O':
            case 'o':
            case 's':
            case 'u':
                return value.ToString(format);
            default:
                Bad("Invalid date format: " + std::string(format));
        }
    }
    if (format.size() == 2 && format[0] == '%') return value.ToString(format.substr(1));
    return value.ToString(format);
}

// "g" is the short form and "G" the full one. One day, 2:03:04.5, negated, gives "-1:2:03:04.5"
// with "g" and "-1:02:03:04.5000000" with "G". Any format not handled here goes to TimeSpanCustom
// as a pattern.
std::string FormatTimeSpan(Engine::TimeSpan value, std::string_view format) {
    if (format.empty() || format == "c" || format == "t" || format == "T") return value.ToString();
    if (format == "g" || format == "G") {
        std::int64_t ticks = value.Ticks();
        bool negative = ticks < 0;
        std::string body =
            TimeSpanCustom(value, format == "g" ? "h\\:mm\\:ss" : "dd\\:hh\\:mm\\:ss\\.fffffff");
        std::string out = negative ? "-" : "";
        if (format == "g") {
            std::string days = TimeSpanCustom(value, "%d");
            // Zero days are left out in the short form.
            if (days != "0") out += days + ":";
            out += body;
            // Capital F trims trailing zeros, so a whole second yields an empty string and no
            // point.
            std::string fraction = TimeSpanCustom(value, "FFFFFFF");
            if (!fraction.empty()) out += "." + fraction;
            return out;
        }
        std::string days = TimeSpanCustom(value, "%d");
        // Everything before the first ':' is the two-digit day count, which is replaced by the
        // unpadded one.
        return out + days + body.substr(body.find(':'));
    }
    return TimeSpanCustom(value, format);
}

}  // namespace Pellucor
