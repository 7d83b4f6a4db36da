#include "core/uiutil/PngEncoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/render/Texture2D.h"

namespace Pellucor::Utils {

namespace {

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0) {
    crc = ~crc;
    for (unsigned char b : bytes) crc = kCrcTable[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

std::uint32_t Adler32(const std::vector<unsigned char>& bytes) {
    constexpr std::uint32_t kMod = 65521;
    std::uint32_t a = 1, b = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
        const std::size_t end = std::min(bytes.size(), i + 5552);
        for (; i < end; ++i) {
            a += bytes[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
    }
    return (b << 16) | a;
}

void PutU32(std::string& out, std::uint32_t v) {
    out.push_back(static_cast<char>((v >> 24) & 0xFFu));
    out.push_back(static_cast<char>((v >> 16) & 0xFFu));
    out.push_back(static_cast<char>((v >> 8) & 0xFFu));
    out.push_back(static_cast<char>(v & 0xFFu));
}

void PutChunk(std::string& out, const char (&type)[5], std::string_view data) {
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = out.size();
    out.append(type, 4);
    out.append(data);
    PutU32(out, Crc32(std::string_view(out).substr(start)));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string StoredZlib(const std::vector<unsigned char>& raw) {
    constexpr std::size_t kMaxBlock = 65535;
    std::string out;
    out.reserve(raw.size() + raw.size() / kMaxBlock * 5 + 16);
    out.push_back(static_cast<char>(0x78));  // deflate, 32 KiB window
    out.push_back(static_cast<char>(0x01));  // no preset dictionary; header checksum
    std::size_t pos = 0;
    do {
        const std::size_t length = std::min(kMaxBlock, raw.size() - pos);
        const bool last = pos + length == raw.size();
        out.push_back(static_cast<char>(last ? 1 : 0));
        const auto len = static_cast<std::uint16_t>(length);
        const auto nlen = static_cast<std::uint16_t>(~len);
        out.push_back(static_cast<char>(len & 0xFFu));
        out.push_back(static_cast<char>(len >> 8));
        out.push_back(static_cast<char>(nlen & 0xFFu));
        out.push_back(static_cast<char>(nlen >> 8));
        out.append(reinterpret_cast<const char*>(raw.data() + pos), length);
        pos += length;
    } while (pos < raw.size());
    PutU32(out, Adler32(raw));
    return out;
}

}  // namespace

std::string EncodeToPNG(const Engine::Texture2D& texture) {
    const int width = texture.width(), height = texture.height();
    const bool rgb = texture.format() == Engine::TextureFormat::RGB24;
    const std::size_t channels = rgb ? 3 : 4;
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(width) * channels;

    // Scan lines top row first, each with filter type 0 (none).
    const std::vector<Engine::Color32> pixels = texture.GetPixels32();
    std::vector<unsigned char> raw(rowBytes * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row) {
        unsigned char* out = raw.data() + static_cast<std::size_t>(row) * rowBytes;
        *out++ = 0;
        const std::size_t sourceRow =
            static_cast<std::size_t>(height - 1 - row) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            const std::size_t index = sourceRow + static_cast<std::size_t>(x);
            const Engine::Color32 c = index < pixels.size() ? pixels[index] : Engine::Color32{};
            *out++ = c.r;
            *out++ = c.g;
            *out++ = c.b;
            if (!rgb) *out++ = c.a;
        }
    }

    std::string header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.push_back(8);                               // bits per channel
    header.push_back(static_cast<char>(rgb ? 2 : 6));  // colour type: RGB or RGBA
    header.append(3, '\0');                            // deflate, adaptive filters, no interlace

    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", StoredZlib(raw));
    PutChunk(png, "IEND", {});
    return png;
}

}  // namespace Pellucor::Utils
