#pragma once
// Bytes as standard Base64 text (RFC 4648: "+" and "/", padded with "="), the form in which JSON
// carries bytes to the web services.
#include <cstdint>
#include <span>
#include <string>

namespace Pellucor::Utils {

std::string ToBase64(std::span<const std::uint8_t> bytes);

}  // namespace Pellucor::Utils
