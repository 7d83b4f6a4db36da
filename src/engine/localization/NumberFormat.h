#pragma once
// Numbers written with a locale's own rules (ICU's locale data): group separators, minus sign,
// percent sign and its place. An empty locale code means the process's default locale.
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::NumberFormat {

// Grouped, no decimals: "1,234,567" (en), "1.234.567" (de), "1 234 567" (fr, with U+202F).
std::string Integer(std::int64_t value, std::string_view localeCode);
// A whole percentage: 35 gives "35%" (en), "35 %" (de).
std::string Percent(std::int64_t wholePercent, std::string_view localeCode);

}  // namespace Engine::NumberFormat
