/*
 * Signs JSON payloads into compact text tokens and opens them again, with the encoding, comparison
 * and random helpers this needs. Sign encodes the payload first and computes the mac over the
 * encoded text; Open recomputes the mac over the same text and decodes the payload only after the
 * two match. No state is kept: the caller passes the secret on each call, and a token opens only
 * under the secret that signed it.
 */
#include "server/Tokens.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace Platform::Server::Tokens {

namespace {

// Open refuses a token that starts differently, so changing this ends all tokens already handed
// out.
constexpr std::string_view kPrefix = "qv1.";
// The position is the 6-bit value, and the order must agree with the arithmetic in Decode: 26 is
// "a", 52 is "0".
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

}  // namespace

std::string Mac(std::string_view secret, std::string_view data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data(), &length);
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}

bool SameText(std::string_view a, std::string_view b) {
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Base64Url(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (unsigned char c : bytes) {
        buffer = (buffer << 8) | c;
        bits += 8;
        // Bits already written may stay in the buffer; the mask drops them. "Hi" gives "S" and "G"
        // here and leaves 4 bits.
        while (bits >= 6) {
            bits -= 6;
            out += kAlphabet[(buffer >> bits) & 63];
        }
    }
    // The leftover bits are filled with zeros on the right, without "=": the last 4 bits of "Hi"
    // become "k", giving "SGk".
    if (bits > 0) out += kAlphabet[(buffer << (6 - bits)) & 63];
    return out;
}

namespace {

// Decodes Base64 digits with the two last symbols given (no padding); nothing on any other character.
std::optional<std::string> Decode(std::string_view text, char symbol62, char symbol63) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (char c : text) {
        int value;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == symbol62)
            value = 62;
        else if (c == symbol63)
            value = 63;
        else
            return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((buffer >> bits) & 0xFF);
        }
    }
    // Fewer than 8 leftover bits are dropped: "SGk" carries 18 bits, which make two bytes.
    return out;
}

}  // namespace

std::optional<std::string> FromBase64Url(std::string_view text) {
    return Decode(text, '-', '_');
}

std::optional<std::string> FromBase64(std::string_view text) {
    // Whole groups of four, with at most two "=" closing the last one.
    if (text.size() % 4 != 0) return std::nullopt;
    // "SGk=" has one padding character. A third "=" would stay in the text and make Decode refuse
    // it.
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    return Decode(text.substr(0, text.size() - padding), '+', '/');
}

std::string Sign(std::string_view secret, const nlohmann::json& payload) {
    std::string body = Base64Url(payload.dump());
    return std::string(kPrefix) + body + "." + Base64Url(Mac(secret, body));
}

std::optional<nlohmann::json> Open(std::string_view secret, std::string_view token) {
    if (token.size() > 4096 || token.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
    token.remove_prefix(kPrefix.size());
    // Searched after the prefix is removed, since the prefix has a dot of its own; base64url text
    // has none.
    const auto dot = token.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    std::string_view body = token.substr(0, dot);
    std::optional<std::string> mac = FromBase64Url(token.substr(dot + 1));
    const std::string expected = Mac(secret, body);
    if (!mac || mac->size() != expected.size() ||
        CRYPTO_memcmp(mac->data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    std::optional<std::string> json = FromBase64Url(body);
    if (!json) return std::nullopt;
    // With exceptions off, malformed JSON gives a discarded value, which the object test below
    // refuses.
    nlohmann::json payload = nlohmann::json::parse(*json, nullptr, false);
    if (!payload.is_object()) return std::nullopt;
    return payload;
}

std::string RandomHex(std::size_t bytes) {
    std::string raw(bytes, '\0');
    // A failed random source throws, so the zero-filled buffer is never returned as if it were
    // random.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1)
        throw std::runtime_error("no random source");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += kHex[c >> 4];
        out += kHex[c & 15];
    }
    return out;
}

}  // namespace Platform::Server::Tokens
