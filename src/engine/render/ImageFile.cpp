/*
 * Converts between PNG bytes and pixel arrays or textures whose first row is the bottom one.
 * Encoding turns the rows top first and hands them either to stb or to the deflate, checksum and
 * chunk writers here. Decoding checks the chunk structure before stb sees the data, then turns the
 * rows back. A failed encode gives an empty string and a failed decode gives null with the reason
 * in `error`; LoadTexture alone logs the failure and returns a placeholder.
 */
#include "engine/render/ImageFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

#include "engine/io/Debug.h"
#include "engine/io/Files.h"

namespace Engine {

namespace {

// Write callback for stb, which may deliver the file in several pieces; `context` is the output
// string.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

// ---- the unfiltered packing ----
// stb's deflate writes another zlib header and chooses its matches lazily from short hash lists, so
// no setting of stb's writer gives the shipped track pictures' bytes; this packing writes them.

constexpr std::array<unsigned short, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
// Goes with kLengthBase by index: entry 8 has base 11 and one extra bit, so it covers lengths 11
// and 12.
constexpr std::array<unsigned char, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<unsigned short, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
// The last entry's 13 extra bits reach from 24577 to 32768, the whole window.
constexpr std::array<unsigned char, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Packs bits into bytes from the lowest bit up. Plain numbers and Huffman codes enter in opposite
// bit orders, so using Bits where Code belongs would spoil the stream.
class BitWriter {
public:
    void Bits(unsigned value, int count) {
        for (int i = 0; i < count; ++i) Bit((value >> i) & 1u);
    }
    // Huffman codes go most significant bit first.
    void Code(unsigned code, int length) {
        for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1u);
    }
    std::string Finish() {
        // A partly filled last byte goes out with its unused high bits zero. The buffer is moved
        // out, so the writer is done after this call.
        if (bit_ != 0) out_.push_back(static_cast<char>(current_));
        return std::move(out_);
    }

private:
    void Bit(unsigned b) {
        current_ |= static_cast<unsigned char>(b << bit_);
        if (++bit_ == 8) {
            out_.push_back(static_cast<char>(current_));
            current_ = 0;
            bit_ = 0;
        }
    }
    std::string out_;
    unsigned char current_ = 0;
    int bit_ = 0;
};

// Writes a symbol in deflate's fixed code: 0..255 are literal bytes, 256 ends the block, higher
// ones stand for match lengths. Symbol 65 becomes 0x71 in 8 bits, 144 becomes 0x190 in 9 bits.
void PutLiteralOrLength(BitWriter& out, int symbol) {
    if (symbol < 144)
        out.Code(0x30u + static_cast<unsigned>(symbol), 8);
    else if (symbol < 256)
        out.Code(0x190u + static_cast<unsigned>(symbol - 144), 9);
    else if (symbol < 280)
        out.Code(static_cast<unsigned>(symbol - 256), 7);
    else
        out.Code(0xC0u + static_cast<unsigned>(symbol - 280), 8);
}

// Writes a match as a length code, a distance code and their extra bits. Length 12 gives index 8,
// symbol 265 and an extra 1 in one bit; distance 100 gives code 13 and an extra 3 in five bits.
// The length must be at least 3 and the distance at least 1, or the downward searches would run
// past the first entry.
void PutMatch(BitWriter& out, size_t length, size_t distance) {
    // Searching from the top gives length 258 its own last code, not the one based at 227 with
    // extra bits.
    size_t li = kLengthBase.size() - 1;
    while (kLengthBase[li] > length) --li;
    PutLiteralOrLength(out, 257 + static_cast<int>(li));
    out.Bits(static_cast<unsigned>(length - kLengthBase[li]), kLengthExtra[li]);
    size_t di = kDistBase.size() - 1;
    while (kDistBase[di] > distance) --di;
    out.Code(static_cast<unsigned>(di), 5);
    out.Bits(static_cast<unsigned>(distance - kDistBase[di]), kDistExtra[di]);
}

// One final block of fixed codes; at each byte the longest match among the last 32 positions of
// the same hash within the 32 KiB window, taken greedily.
std::string Deflate(const std::vector<unsigned char>& data) {
    constexpr size_t kWindow = 32768, kMinMatch = 3, kMaxMatch = 258, kMaxChain = 32;
    constexpr size_t kHashSize = 1u << 15;
    constexpr size_t kNone = static_cast<size_t>(-1);
    // `head` holds the newest position for each hash, and `previous` links a position to the one
    // before it with the same hash. Slots in `previous` are reused every 32768 positions.
    std::vector<size_t> head(kHashSize, kNone), previous(kWindow, kNone);
    // Reads three bytes, so i + 3 must not exceed the data size. Bytes 1, 2, 3 give 1024 ^ 64 ^ 3
    // = 1091.
    auto hash = [&](size_t i) {
        return ((static_cast<size_t>(data[i]) << 10) ^ (static_cast<size_t>(data[i + 1]) << 5) ^
                data[i + 2]) &
               (kHashSize - 1);
    };
    auto insert = [&](size_t i) {
        // The last two positions have no three bytes to hash, so they are never match starts.
        if (i + kMinMatch > data.size()) return;
        const size_t h = hash(i);
        previous[i % kWindow] = head[h];
        head[h] = i;
    };

    BitWriter out;
    out.Bits(1, 1);  // one final block
    out.Bits(1, 2);  // fixed codes
    size_t i = 0;
    while (i < data.size()) {
        size_t bestLength = 0, bestDistance = 0;
        if (i + kMinMatch <= data.size()) {
            const size_t limit = std::min(kMaxMatch, data.size() - i);
            size_t candidate = head[hash(i)];
            for (size_t chain = 0; candidate != kNone && chain < kMaxChain; ++chain) {
                // Distances stop at 32767, where the candidate's slot in `previous` has not yet
                // been reused.
                if (i - candidate > kWindow - 1) break;
                // The match may run on into the bytes being matched. Four equal bytes become one
                // literal and a match of length 3 at distance 1.
                size_t length = 0;
                while (length < limit && data[candidate + length] == data[i + length]) ++length;
                // The chain runs from newest to oldest, so with a strict comparison the nearest of
                // equally long matches wins.
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - candidate;
                    if (length == limit) break;
                }
                const size_t next = previous[candidate % kWindow];
                // Links must lead strictly backwards; stopping at any other keeps the walk from
                // looping.
                if (next == kNone || next >= candidate) break;
                candidate = next;
            }
        }
        // Different bytes can share a hash, so a candidate may match fewer than three bytes, which
        // has no length code.
        if (bestLength >= kMinMatch) {
            PutMatch(out, bestLength, bestDistance);
            // Every position the match covers is entered too, so later matches can begin inside
            // it.
            for (size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            PutLiteralOrLength(out, data[i]);
            insert(i);
            ++i;
        }
    }
    // End of block. For empty data the three header bits and this 7-bit code make the two bytes 03
    // 00.
    PutLiteralOrLength(out, 256);
    return out.Finish();
}

// The zlib checksum over the uncompressed bytes. Both sums are reduced at each step, so they
// cannot overflow; the single byte 97 gives a = b = 98, so 0x00620062.
std::uint32_t Adler32(const std::vector<unsigned char>& bytes) {
    constexpr std::uint32_t kMod = 65521;
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % kMod;
        b = (b + a) % kMod;
    }
    return (b << 16) | a;
}

// Checksum of the bytes from `from` up to but not including `to`. The table is built on the first
// call and then shared.
std::uint32_t Crc32(const std::string& bytes, size_t from, size_t to) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Starting with all ones and inverting at the end are part of PNG's checksum; an empty range
    // gives 0.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < to; ++i)
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

// Most significant byte first, as PNG and the zlib trailer need: 540 is written as 00 00 02 1C.
void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFFu));
}

// The casts to unsigned char keep bytes above 0x7F from being sign-extended. The caller makes sure
// that four bytes exist at `at`.
std::uint32_t ReadU32(const std::string& bytes, size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

void PutChunk(std::string& png, const char* type, const std::string& data) {
    PutU32(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, as the checksum covers the type and data but not the
    // length.
    const size_t start = png.size();
    png.append(type, 4);
    png.append(data);
    PutU32(png, Crc32(png, start, png.size()));
}

// `rows` holds the rows from the top, each after its filter byte.
std::string UnfilteredPng(const std::vector<unsigned char>& rows, int width, int height, int channels) {
    std::string zlib("\x78\x01", 2);
    zlib += Deflate(rows);
    // The checksum is over the rows before compression, filter bytes included.
    PutU32(zlib, Adler32(rows));

    std::string header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header.push_back(8);                            // bits per channel
    header.push_back(channels == 3 ? 2 : 6);        // RGB or RGBA
    // The explicit length is needed, as a plain C string would end at the first zero.
    header.append(std::string("\x00\x00\x00", 3));  // deflate, adaptive filters, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

// The chunks from the signature to IEND, each whole and with its checksum right (stb reads past
// damaged data without a word).
bool CheckChunks(const std::string& bytes, std::string& error) {
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 8 || bytes.compare(0, 8, signature) != 0) return error = "not a PNG file", false;
    size_t pos = 8;
    // A chunk takes at least 12 bytes: length, type and checksum, four each.
    while (pos + 12 <= bytes.size()) {
        const std::uint32_t length = ReadU32(bytes, pos);
        // The loop condition keeps the subtraction from going below zero, and comparing this way
        // avoids adding a huge length to `pos`. With 20 bytes and pos 8, only length 0 passes.
        if (length > bytes.size() - pos - 12) return error = "truncated chunk", false;
        const size_t end = pos + 8 + length;
        if (Crc32(bytes, pos + 4, end) != ReadU32(bytes, end))
            return error = "chunk checksum mismatch", false;
        // Bytes after IEND are not looked at.
        if (bytes.compare(pos + 4, 4, "IEND") == 0) return true;
        pos = end + 4;
    }
    return error = "truncated file", false;
}

}  // namespace

std::string EncodePng(const std::vector<Color32>& pixels, int width, int height, int channels,
                      PngPacking packing) {
    // The pixel count must match the size exactly, since the loops below index by width and
    // height.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    // Any count other than 3 is taken as 4.
    channels = channels == 3 ? 3 : 4;
    const bool unfiltered = packing == PngPacking::Unfiltered;
    // PNG stores the top row first; the unfiltered packing puts each row's filter byte ("none")
    // before it, stb adds its own.
    std::vector<unsigned char> rows;
    rows.reserve((static_cast<size_t>(width) * static_cast<size_t>(channels) + (unfiltered ? 1 : 0)) *
                 static_cast<size_t>(height));
    for (int y = height - 1; y >= 0; --y) {
        if (unfiltered) rows.push_back(0);
        for (int x = 0; x < width; ++x) {
            const Color32& c =
                pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            rows.insert(rows.end(), {c.r, c.g, c.b});
            if (channels == 4) rows.push_back(c.a);
        }
    }
    if (unfiltered) return UnfilteredPng(rows, width, height, channels);
    std::string out;
    // The stride has no room for a filter byte, which is why the rows carry one only in the other
    // packing.
    if (!stbi_write_png_to_func(Append, &out, width, height, channels, rows.data(), width * channels))
        return {};
    return out;
}

std::string EncodePng(const Texture2D& texture, PngPacking packing) {
    // RGB24 textures are written without alpha, all other formats with it.
    const int channels = texture.format() == TextureFormat::RGB24 ? 3 : 4;
    return EncodePng(texture.GetPixels32(), texture.width(), texture.height(), channels, packing);
}

bool WritePng(const std::string& path, const std::vector<Color32>& pixels, int width, int height,
              std::string* error) {
    const std::string bytes = EncodePng(pixels, width, height);
    // An empty string is EncodePng's sign of failure, and the file is then left alone.
    if (bytes.empty()) {
        if (error) *error = "no pixels to write";
        return false;
    }
    return Files::WriteAllTextAtomic(path, bytes, error);
}

Texture2DPtr DecodePng(const std::string& bytes, std::string& error, const std::string& name) {
    // stb takes the size as an int, so the limit is checked before the cast below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max()))
        return error = "file too large", nullptr;
    if (!CheckChunks(bytes, error)) return nullptr;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, n = 0;
    // The size is read first so that a picture over the limit is refused before its pixels are
    // decoded.
    if (!stbi_info_from_memory(data, size, &w, &h, &n)) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unreadable image";
        return nullptr;
    }
    if (w > Texture::kMaxSize || h > Texture::kMaxSize) return error = "picture too large", nullptr;
    // The 4 asks stb for four channels whatever the file holds, so p[3] below exists even for a
    // file without alpha.
    unsigned char* pixelData = stbi_load_from_memory(data, size, &w, &h, &n, 4);
    if (!pixelData) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unreadable image";
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32, false, name);
    std::vector<Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Textures keep the bottom row first.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Picks the source row counted from the other end: with h = 4, y = 0 reads row 3.
            const unsigned char* p =
                pixelData +
                (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {p[0], p[1],
                                                                                                p[2], p[3]};
        }
    // The buffer belongs to stb and is released once the pixels are copied.
    stbi_image_free(pixelData);
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

// A new opaque magenta texture on each call, easy to spot on screen.
Texture2DPtr PlaceholderTexture() {
    auto texture = std::make_shared<Texture2D>(8, 8, TextureFormat::RGBA32, false, "Placeholder");
    texture->Fill({255, 0, 255, 255});
    texture->Apply();
    return texture;
}

// Returns a texture whether or not the file can be read or decoded, so callers need no null check.
// The path becomes the name of a decoded texture.
Texture2DPtr LoadTexture(const std::string& path) {
    std::string error;
    std::optional<std::string> bytes = Files::ReadAllText(path, &error);
    Texture2DPtr texture;
    if (bytes) texture = DecodePng(*bytes, error, path);
    if (texture) return texture;
    Debug::LogError("Cannot load the texture '" + path + "': " + (error.empty() ? "unreadable" : error));
    return PlaceholderTexture();
}

}  // namespace Engine
