/*
 * Supplies random colours, strings, indexes and UUIDs from two sources. All but UUID draw from the
 * shared Engine::Random, so adding or reordering such calls changes what a seeded run produces
 * afterwards.
 */
#include "core/util/RandomExt.h"

#include <array>
#include <cstdint>
#include <limits>
#include <random>

#include "core/logging/Log.h"

namespace Pellucor::Extensions {

Engine::Color RandomExt::color() {
    // Separate statements fix the draw order; as constructor arguments the calls could run in any
    // order and a seed could give different colours.
    float r = Engine::Random::value();
    float g = Engine::Random::value();
    float b = Engine::Random::value();
    return Engine::Color(r, g, b, 1.0f);
}

std::string RandomExt::RandomString(int length) {
    std::string out;
    if (length <= 0) return out;
    out.reserve(static_cast<std::size_t>(length));
    // The upper bound is excluded, so 0 to 35 covers the 36 characters.
    for (int n = 0; n < length; ++n) out.push_back(kStringCharacters[Engine::Random::Range(0, 36)]);
    return out;
}

std::string RandomExt::UUID() {
    std::random_device device;
    std::array<std::uint8_t, 16> bytes{};
    for (std::size_t n = 0; n < bytes.size(); n += 4) {
        std::uint32_t word = device();
        for (std::size_t k = 0; k < 4; ++k) bytes[n + k] = static_cast<std::uint8_t>(word >> (8 * k));
    }
    // The masks keep the random low bits: 0xAB becomes 0x4B here, and 0xFF becomes 0xBF in byte 8.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        if (n == 4 || n == 6 || n == 8 || n == 10) out.push_back('-');
        out.push_back(kHex[bytes[n] >> 4]);
        out.push_back(kHex[bytes[n] & 0x0F]);
    }
    return out;
}

std::size_t RandomExt::Index(std::size_t count) {
    constexpr std::size_t kMax = static_cast<std::size_t>(std::numeric_limits<int>::max());
    // Limited before the cast, because a larger count would not fit an int.
    int bound = static_cast<int>(count < kMax ? count : kMax);
    return static_cast<std::size_t>(Engine::Random::Range(0, bound));
}

void RandomExt::LogEmptyList(const char* what) {
    Log::Error(std::string("RandomExt.") + what + " of an empty list");
}

}  // namespace Pellucor::Extensions
