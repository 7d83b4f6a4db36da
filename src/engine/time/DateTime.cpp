/*
 * Turns a count of 100-nanosecond ticks since 0001-01-01 into calendar fields, Unix units and
 * text, and back again. The tick count and its kind are the only state: year, month and day are
 * worked out afresh through the day-number helpers whenever they are asked for. Building from
 * fields or text goes the other way and ends in TryCreate, which does the range checks.
 * Conversions between local time and UTC ask the C library for the process time zone's offset at a
 * given instant, so their results depend on the machine's zone settings.
 */
#include "engine/time/DateTime.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace Engine {

namespace {

constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochDays = 719'162;

struct Civil {
    int year, month, day;
};

// Proleptic Gregorian calendar conversions on days since 1970-01-01 (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is counted from March, so January and February belong to the year before and the
    // leap day falls last, where it shifts no other month.
    y -= m <= 2;
    // Eras are blocks of 400 years, or 146097 days. Subtracting 399 first makes the division round
    // down for negative years, which keeps yoe in 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. For 1 January, m + 9 is 10 and (153 * 10 + 2) / 5 gives 306, the days
    // from March to December.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Subtracting 719468 moves day 0 from 0000-03-01 to 1970-01-01. That date has era 4, yoe 369
    // and doe 135080, so 584388 + 135080 - 719468 is 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// The exact inverse of DaysFromCivil; the shift, the eras and the March-based year must stay the
// same in both.
Civil CivilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far, so that dividing by 365 gives the year of the era
    // even on the last day of a leap year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    // January and February go back to the following calendar year, undoing the first step of
    // DaysFromCivil.
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return {static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}

Civil CivilOf(std::int64_t ticks) {
    return CivilFromDays(ticks / kTicksPerDay - kUnixEpochDays);
}

std::int64_t ClampTicks(std::int64_t t) {
    return std::clamp<std::int64_t>(t, 0, DateTime::MaxTicks);
}

// Offset of the process time zone from UTC at the given UTC instant, in ticks.
std::int64_t LocalOffsetAtUtc(std::int64_t utcTicks) {
    // The C library counts whole seconds from 1970, so the ticks are rebased and their fraction of
    // a second dropped.
    std::time_t t = static_cast<std::time_t>((utcTicks - DateTime::UnixEpochTicks) / kTicksPerSecond);
    std::tm local{};
    if (!localtime_r(&t, &local)) return 0;
    // Reading the local fields as if they were UTC makes the difference the offset: 12:00 UTC
    // shown as 14:00 gives 7200 seconds. When the zone lookup fails, the offset is taken as zero.
    return static_cast<std::int64_t>(timegm(&local) - t) * kTicksPerSecond;
}

std::int64_t LocalToUtcTicks(std::int64_t localTicks) {
    // Guess with the offset at the local reading, then correct with the offset at the guess; this
    // settles on one side of a daylight-saving change.
    std::int64_t guess = ClampTicks(localTicks - LocalOffsetAtUtc(localTicks));
    // Suppose the offset goes from +1 to +2 hours at 01:00 UTC. For 01:30 local, the first lookup
    // finds +2 and guesses 23:30 the day before; the offset there is +1, which gives the right
    // answer, 00:30.
    return ClampTicks(localTicks - LocalOffsetAtUtc(guess));
}

// Offset from UTC written by the K and z specifiers; an Unspecified value counts as local time.
std::int64_t OffsetTicksOf(const DateTime& d) {
    if (d.Kind() == DateTimeKind::Utc) return 0;
    return d.Ticks() - LocalToUtcTicks(d.Ticks());
}

// Pads with zeros to minDigits, not counting the sign: -5 with three digits gives "-005". Longer
// numbers are never cut.
void AppendNumber(std::string& out, std::int64_t value, int minDigits) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (value < 0) out += '-';
    if (static_cast<int>(digits.size()) < minDigits) out.append(minDigits - digits.size(), '0');
    out += digits;
}

// Form 1 writes hours unpadded, form 2 pads them to two digits, and 3 or more adds the minutes:
// -330 minutes gives "-5", "-05" and "-05:30".
void AppendOffset(std::string& out, std::int64_t offsetTicks, int form) {
    std::int64_t minutes = offsetTicks / TimeSpan::TicksPerMinute;
    out += minutes < 0 ? '-' : '+';
    // The sign is already written, so the division and remainder below work on the magnitude.
    if (minutes < 0) minutes = -minutes;
    AppendNumber(out, minutes / 60, form == 1 ? 1 : 2);
    if (form >= 3) {
        out += ':';
        AppendNumber(out, minutes % 60, 2);
    }
}

constexpr const char* kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                       "July",    "August",   "September", "October", "November", "December"};
// Indexed by the numeric value of DayOfWeek(), so the order has to match that enum.
constexpr const char* kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads exactly n digits.
bool ReadFixed(std::string_view s, std::size_t& pos, int n, int& value) {
    // On failure pos stays where it was, but value may already have been overwritten.
    if (pos + n > s.size()) return false;
    value = 0;
    for (int i = 0; i < n; ++i) {
        char c = s[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += n;
    return true;
}

bool Expect(std::string_view s, std::size_t& pos, char c) {
    if (pos >= s.size() || s[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second,
                                            int millisecond, DateTimeKind kind) {
    // The year and month tests come before DaysInMonth, and a leap second (60) or hour 24 is
    // rejected.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    std::int64_t days = DaysFromCivil(year, month, day) + kUnixEpochDays;
    std::int64_t ticks = days * kTicksPerDay + hour * TimeSpan::TicksPerHour +
                         minute * TimeSpan::TicksPerMinute + second * kTicksPerSecond +
                         millisecond * TimeSpan::TicksPerMillisecond;
    return DateTime(ticks, kind);
}

// Invalid fields give MinValue() without any error, and the requested kind is then not applied;
// use TryCreate to detect them.
DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : DateTime(TryCreate(year, month, day, hour, minute, second, millisecond, kind).value_or(MinValue())) {}

bool DateTime::IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Returns 0 for a year or month out of range, which also keeps the table index valid.
int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int DateTime::Year() const {
    return CivilOf(ticks_).year;
}
int DateTime::Month() const {
    return CivilOf(ticks_).month;
}
int DateTime::Day() const {
    return CivilOf(ticks_).day;
}

int DateTime::DayOfYear() const {
    std::int64_t days = ticks_ / kTicksPerDay - kUnixEpochDays;
    // Day number minus that of 1 January in the same year, plus one: 1 February gives 32.
    return static_cast<int>(days - DaysFromCivil(CivilFromDays(days).year, 1, 1)) + 1;
}

DateTime DateTime::AddTicks(std::int64_t ticks) const {
    // Limiting the step to the width of the range keeps the sum inside int64.
    ticks = std::clamp<std::int64_t>(ticks, -MaxTicks, MaxTicks);
    return DateTime(ticks_ + ticks, kind_);
}

DateTime DateTime::AddUnits(double value, std::int64_t ticksPerUnit) const {
    if (std::isnan(value)) return *this;
    // Limited while still a double, because llround has no defined result for values outside its
    // range; infinities end at the limits too.
    double ticks = std::clamp(value * static_cast<double>(ticksPerUnit), -static_cast<double>(MaxTicks),
                              static_cast<double>(MaxTicks));
    return AddTicks(std::llround(ticks));
}

// An Unspecified value is read as local time here, whereas ToLocalTime reads it as UTC.
DateTime DateTime::ToUniversalTime() const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(LocalToUtcTicks(ticks_), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind_ == DateTimeKind::Local) return *this;
    return DateTime(ClampTicks(ticks_ + LocalOffsetAtUtc(ticks_)), DateTimeKind::Local);
}

std::int64_t DateTime::ToUnixUnits(std::int64_t ticksPerUnit) const {
    // Only Local values are converted; Unspecified ones count as UTC already.
    std::int64_t utc = kind_ == DateTimeKind::Local ? ToUniversalTime().ticks_ : ticks_;
    std::int64_t t = utc - UnixEpochTicks;
    // Rounds down rather than towards zero, so times before 1970 fall in the right unit: 1.5
    // seconds before the epoch gives -1 with a negative remainder, hence -2.
    return t / ticksPerUnit - (t % ticksPerUnit < 0 ? 1 : 0);
}

DateTime DateTime::FromUnixUnits(std::int64_t value, std::int64_t ticksPerUnit) {
    // Range checks in units first, so the multiplication cannot overflow.
    if (value > (MaxTicks - UnixEpochTicks) / ticksPerUnit) return MaxValue().SpecifyKind(DateTimeKind::Utc);
    if (value < -UnixEpochTicks / ticksPerUnit) return MinValue().SpecifyKind(DateTimeKind::Utc);
    return DateTime(UnixEpochTicks + value * ticksPerUnit, DateTimeKind::Utc);
}

std::string DateTime::ToString(std::string_view format) const {
    // One-letter formats O, o, s and u stand for whole patterns; any other single letter is
    // handled as a custom specifier below.
    if (format.size() == 1) {
        switch (format[0]) {
            case 'O':
            case 'o':
                format = "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
                break;
            case 's':
                format = "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
                break;
            // The Z is quoted text, written for every kind without converting the time.
            case 'u':
                format = "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
                break;
            default:
                break;
        }
    }
    const Civil c = CivilOf(ticks_);
    const std::int64_t fraction = ticks_ % kTicksPerSecond;
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size();) {
        const char ch = format[i];
        std::size_t run = 1;
        while (i + run < format.size() && format[i + run] == ch) ++run;
        // Capped at 9 for the width only; the loop still steps over the whole run.
        const int n = static_cast<int>(std::min<std::size_t>(run, 9));
        const int two = n >= 2 ? 2 : 1;
        switch (ch) {
            case 'y':
                // One or two letters give the year within its century: 2026 becomes "26" for "yy"
                // but "2026" for "yyyy".
                AppendNumber(out, n <= 2 ? c.year % 100 : c.year, n);
                break;
            case 'M':
                if (n <= 2) {
                    AppendNumber(out, c.month, n);
                } else {
                    std::string_view name = kMonthNames[c.month - 1];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'd':
                if (n <= 2) {
                    AppendNumber(out, c.day, n);
                } else {
                    std::string_view name = kDayNames[static_cast<int>(DayOfWeek())];
                    out += n == 3 ? name.substr(0, 3) : name;
                }
                break;
            case 'H':
                AppendNumber(out, Hour(), two);
                break;
            case 'h':
                // Midnight and noon both show as 12, and 15 shows as 3.
                AppendNumber(out, Hour() % 12 == 0 ? 12 : Hour() % 12, two);
                break;
            case 'm':
                AppendNumber(out, Minute(), two);
                break;
            case 's':
                AppendNumber(out, Second(), two);
                break;
            case 'f':
            case 'F': {
                std::string digits;
                AppendNumber(digits, fraction, 7);
                // Cuts rather than rounds: 123000 ticks become "0123000", and "fff" keeps "012".
                digits.resize(std::min(n, 7));
                if (ch == 'F') {
                    while (!digits.empty() && digits.back() == '0') digits.pop_back();
                    // With no digits left, the point already written before them goes too, so a
                    // whole second ends without a stray dot.
                    if (digits.empty() && !out.empty() && out.back() == '.') out.pop_back();
                }
                out += digits;
                break;
            }
            case 't':
                out += n == 1 ? (Hour() < 12 ? "A" : "P") : (Hour() < 12 ? "AM" : "PM");
                break;
            case 'K':
                // Unspecified values write nothing here, while z writes an offset for them as
                // well.
                if (kind_ == DateTimeKind::Utc)
                    out += 'Z';
                else if (kind_ == DateTimeKind::Local)
                    AppendOffset(out, OffsetTicksOf(*this), 3);
                break;
            case 'z':
                AppendOffset(out, OffsetTicksOf(*this), n);
                break;
            case '\'':
            case '"': {
                std::size_t end = format.find(ch, i + 1);
                // An unclosed quote takes the rest of the format as literal text.
                if (end == std::string_view::npos) end = format.size();
                out += format.substr(i + 1, end - i - 1);
                i = std::min(end + 1, format.size());
                continue;
            }
            case '\\':
                if (i + 1 < format.size()) out += format[i + 1];
                i += 2;
                continue;
            // Skipped, so that a single letter can be used as a custom specifier: "%s" writes the
            // seconds, where "s" alone means the whole pattern.
            case '%':
                i += 1;
                continue;
            default:
                out.append(run, ch);
                break;
        }
        i += run;
    }
    return out;
}

// Accepts a date, then optionally a time, whose seconds and fraction are optional too, then
// optionally a zone. With a zone the result is converted to UTC; without one it is Unspecified.
// Surrounding blanks are ignored, and anything else left over fails.
std::optional<DateTime> DateTime::Parse(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    std::size_t pos = 0;
    int year, month, day, hour = 0, minute = 0, second = 0;
    if (!ReadFixed(s, pos, 4, year) || !Expect(s, pos, '-') || !ReadFixed(s, pos, 2, month) ||
        !Expect(s, pos, '-') || !ReadFixed(s, pos, 2, day))
        return std::nullopt;
    std::int64_t fraction = 0;
    if (pos < s.size() && (s[pos] == 'T' || s[pos] == 't' || s[pos] == ' ')) {
        ++pos;
        if (!ReadFixed(s, pos, 2, hour) || !Expect(s, pos, ':') || !ReadFixed(s, pos, 2, minute))
            return std::nullopt;
        if (pos < s.size() && s[pos] == ':') {
            ++pos;
            if (!ReadFixed(s, pos, 2, second)) return std::nullopt;
            if (pos < s.size() && (s[pos] == '.' || s[pos] == ',')) {
                ++pos;
                int digits = 0;
                // Digits past the seventh are read but dropped, since a tick is the smallest step.
                for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos, ++digits)
                    if (digits < 7) fraction = fraction * 10 + (s[pos] - '0');
                if (digits == 0) return std::nullopt;
                // Scales short fractions up to ticks: ".5" reads as 5 and becomes 5000000.
                for (; digits < 7; ++digits) fraction *= 10;
            }
        }
    }
    bool hasZone = false;
    std::int64_t offset = 0;
    if (pos < s.size() && (s[pos] == 'Z' || s[pos] == 'z')) {
        hasZone = true;
        ++pos;
    } else if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        hasZone = true;
        const bool negative = s[pos] == '-';
        ++pos;
        int oh = 0, om = 0;
        if (!ReadFixed(s, pos, 2, oh)) return std::nullopt;
        // The minutes may be absent or follow with or without a colon: "+02", "+0230" and "+02:30"
        // all pass, but "+02:" fails.
        if (pos < s.size()) {
            if (s[pos] == ':') ++pos;
            if (!ReadFixed(s, pos, 2, om)) return std::nullopt;
        }
        if (oh > 14 || om > 59 || (oh == 14 && om > 0)) return std::nullopt;
        offset = (oh * 60 + om) * TimeSpan::TicksPerMinute;
        if (negative) offset = -offset;
    }
    if (pos != s.size()) return std::nullopt;
    // Digits were only checked for form until now; this rejects values such as month 13 or 30
    // February.
    auto date = TryCreate(year, month, day, hour, minute, second);
    if (!date) return std::nullopt;
    std::int64_t ticks = date->ticks_ + fraction;
    if (!hasZone) return DateTime(ticks, DateTimeKind::Unspecified);
    // Local reading minus offset is UTC: 12:00+02:00 becomes 10:00.
    ticks -= offset;
    // The offset can push a date at either end out of range, as with 0001-01-01T00:00+01:00, which
    // would give negative ticks.
    if (!IsValidTicks(ticks)) return std::nullopt;
    return DateTime(ticks, DateTimeKind::Utc);
}

}  // namespace Engine
