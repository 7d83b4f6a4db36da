#pragma once
// Signed tokens of the local sign-in services: "qv1.<payload>.<mac>", the payload a JSON object in
// base64url and the mac its HMAC-SHA256 under the server's secret. Only the server that signed a
// token can check it; the payload says what it is, whose it is and until when it holds.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform::Server {

namespace Tokens {

std::string Sign(std::string_view secret, const nlohmann::json& payload);
// The payload when the token is well formed and its mac matches; nothing otherwise.
std::optional<nlohmann::json> Open(std::string_view secret, std::string_view token);

// HMAC-SHA256 of the data under the secret, as raw bytes.
std::string Mac(std::string_view secret, std::string_view data);
// Equal texts, compared in a time that does not tell where they differ.
bool SameText(std::string_view a, std::string_view b);

// Random bytes as lower-case hex, from the system's random source.
std::string RandomHex(std::size_t bytes);

std::string Base64Url(std::string_view bytes);
std::optional<std::string> FromBase64Url(std::string_view text);
// Standard padded Base64 ("+", "/", "="), as JSON carries bytes; nothing for any other text.
std::optional<std::string> FromBase64(std::string_view text);

}  // namespace Tokens

}  // namespace Platform::Server
