#include "race/pictures/TrackPicture.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/logging/Log.h"
#include "engine/io/DataDir.h"
#include "engine/io/Files.h"

namespace Pellucor::Quarnvane {

namespace {

std::string& DataFolderSetting() {
    static std::string folder = Engine::DefaultDataDir();
    return folder;
}

// ---- inflate (RFC 1951): stored, fixed and dynamic Huffman blocks ----

class BitReader {
public:
    explicit BitReader(const std::vector<unsigned char>& data) : data_(data) {}
    bool Bits(int count, unsigned& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            if (pos_ >= data_.size()) return false;
            value |= static_cast<unsigned>((data_[pos_] >> bit_) & 1u) << i;
            if (++bit_ == 8) {
                bit_ = 0;
                ++pos_;
            }
        }
        return true;
    }
    void AlignToByte() {
        if (bit_ != 0) {
            bit_ = 0;
            ++pos_;
        }
    }
    bool Byte(unsigned char& b) {
        if (pos_ >= data_.size()) return false;
        b = data_[pos_++];
        return true;
    }

private:
    const std::vector<unsigned char>& data_;
    std::size_t pos_ = 0;
    int bit_ = 0;
};

// Canonical Huffman code: symbol counts per length and symbols in code order.
struct Huffman {
    std::array<unsigned short, 16> counts{};
    std::vector<unsigned short> symbols;

    bool Build(const unsigned char* lengths, int n) {
        counts.fill(0);
        for (int i = 0; i < n; ++i) ++counts[lengths[i]];
        counts[0] = 0;
        int left = 1;
        for (int len = 1; len < 16; ++len) {
            left = left * 2 - counts[static_cast<std::size_t>(len)];
            if (left < 0) return false;  // over-subscribed
        }
        std::array<unsigned short, 16> offsets{};
        for (int len = 1; len < 15; ++len)
            offsets[static_cast<std::size_t>(len + 1)] = static_cast<unsigned short>(
                offsets[static_cast<std::size_t>(len)] + counts[static_cast<std::size_t>(len)]);
        symbols.assign(static_cast<std::size_t>(n), 0);
        for (int i = 0; i < n; ++i)
            if (lengths[i] != 0) symbols[offsets[lengths[i]]++] = static_cast<unsigned short>(i);
        return true;
    }

    bool Decode(BitReader& in, int& symbol) const {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len < 16; ++len) {
            unsigned bit;
            if (!in.Bits(1, bit)) return false;
            code |= static_cast<int>(bit);
            const int count = counts[static_cast<std::size_t>(len)];
            if (code - count < first) {
                const std::size_t at = static_cast<std::size_t>(index + (code - first));
                if (at >= symbols.size()) return false;
                symbol = symbols[at];
                return true;
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return false;
    }
};

constexpr std::array<unsigned short, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                        15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                        67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<unsigned char, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                        2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<unsigned short, 30> kDistBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<unsigned char, 30> kDistExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                      6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

bool InflateCodes(BitReader& in, const Huffman& lit, const Huffman& dist, std::vector<unsigned char>& out,
                  std::size_t limit) {
    while (true) {
        int symbol;
        if (!lit.Decode(in, symbol)) return false;
        if (symbol < 256) {
            if (out.size() >= limit) return false;
            out.push_back(static_cast<unsigned char>(symbol));
        } else if (symbol == 256) {
            return true;
        } else {
            const std::size_t li = static_cast<std::size_t>(symbol - 257);
            if (li >= kLengthBase.size()) return false;
            unsigned extra;
            if (!in.Bits(kLengthExtra[li], extra)) return false;
            const std::size_t length = kLengthBase[li] + extra;
            int ds;
            if (!dist.Decode(in, ds) || ds >= 30) return false;
            const std::size_t di = static_cast<std::size_t>(ds);
            if (!in.Bits(kDistExtra[di], extra)) return false;
            const std::size_t distance = kDistBase[di] + extra;
            if (distance > out.size() || out.size() + length > limit) return false;
            for (std::size_t i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
        }
    }
}

bool Inflate(const std::vector<unsigned char>& data, std::vector<unsigned char>& out, std::size_t limit,
             std::string& error) {
    BitReader in(data);
    unsigned last = 0;
    do {
        unsigned type;
        if (!in.Bits(1, last) || !in.Bits(2, type)) break;
        if (type == 0) {
            in.AlignToByte();
            unsigned char b[4];
            for (unsigned char& c : b)
                if (!in.Byte(c)) return error = "truncated stored block", false;
            const unsigned len = b[0] | (b[1] << 8), nlen = b[2] | (b[3] << 8);
            if ((len ^ 0xFFFFu) != nlen) return error = "bad stored block length", false;
            if (out.size() + len > limit) return error = "more data than the image holds", false;
            for (unsigned i = 0; i < len; ++i) {
                unsigned char c;
                if (!in.Byte(c)) return error = "truncated stored block", false;
                out.push_back(c);
            }
        } else if (type == 1 || type == 2) {
            Huffman lit, dist;
            std::array<unsigned char, 320> lengths{};
            int nlen = 288, ndist = 30;
            if (type == 1) {
                for (int i = 0; i < 144; ++i) lengths[static_cast<std::size_t>(i)] = 8;
                for (int i = 144; i < 256; ++i) lengths[static_cast<std::size_t>(i)] = 9;
                for (int i = 256; i < 280; ++i) lengths[static_cast<std::size_t>(i)] = 7;
                for (int i = 280; i < 288; ++i) lengths[static_cast<std::size_t>(i)] = 8;
                for (int i = 0; i < 30; ++i) lengths[static_cast<std::size_t>(288 + i)] = 5;
            } else {
                unsigned hlit, hdist, hclen;
                if (!in.Bits(5, hlit) || !in.Bits(5, hdist) || !in.Bits(4, hclen))
                    return error = "truncated block header", false;
                nlen = static_cast<int>(hlit) + 257;
                ndist = static_cast<int>(hdist) + 1;
                if (nlen > 286 || ndist > 30) return error = "bad code counts", false;
                static constexpr std::array<unsigned char, 19> order = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                                        11, 4,  12, 3, 13, 2, 14, 1, 15};
                std::array<unsigned char, 19> codeLengths{};
                for (unsigned i = 0; i < hclen + 4; ++i) {
                    unsigned v;
                    if (!in.Bits(3, v)) return error = "truncated block header", false;
                    codeLengths[order[i]] = static_cast<unsigned char>(v);
                }
                Huffman lenCode;
                if (!lenCode.Build(codeLengths.data(), 19)) return error = "bad code lengths", false;
                std::array<unsigned char, 320> all{};
                int index = 0;
                while (index < nlen + ndist) {
                    int symbol;
                    if (!lenCode.Decode(in, symbol)) return error = "bad code lengths", false;
                    if (symbol < 16) {
                        all[static_cast<std::size_t>(index++)] = static_cast<unsigned char>(symbol);
                        continue;
                    }
                    unsigned repeat, value = 0;
                    if (symbol == 16) {
                        if (index == 0 || !in.Bits(2, repeat)) return error = "bad code lengths", false;
                        value = all[static_cast<std::size_t>(index - 1)];
                        repeat += 3;
                    } else if (symbol == 17) {
                        if (!in.Bits(3, repeat)) return error = "bad code lengths", false;
                        repeat += 3;
                    } else {
                        if (!in.Bits(7, repeat)) return error = "bad code lengths", false;
                        repeat += 11;
                    }
                    if (index + static_cast<int>(repeat) > nlen + ndist)
                        return error = "bad code lengths", false;
                    while (repeat--)
                        all[static_cast<std::size_t>(index++)] = static_cast<unsigned char>(value);
                }
                for (int i = 0; i < nlen; ++i)
                    lengths[static_cast<std::size_t>(i)] = all[static_cast<std::size_t>(i)];
                for (int i = 0; i < ndist; ++i)
                    lengths[static_cast<std::size_t>(288 + i)] = all[static_cast<std::size_t>(nlen + i)];
            }
            if (!lit.Build(lengths.data(), nlen) || !dist.Build(lengths.data() + 288, ndist))
                return error = "bad Huffman code", false;
            if (!InflateCodes(in, lit, dist, out, limit)) return error = "corrupt compressed data", false;
        } else {
            return error = "bad block type", false;
        }
    } while (!last);
    if (!last) return error = "truncated compressed data", false;
    return true;
}

std::uint32_t ReadU32(const std::string& bytes, std::size_t at) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

std::uint32_t Adler32(const std::vector<unsigned char>& bytes) {
    constexpr std::uint32_t kMod = 65521;
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : bytes) {
        a = (a + byte) % kMod;
        b = (b + a) % kMod;
    }
    return (b << 16) | a;
}

unsigned char Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<unsigned char>(a);
    return static_cast<unsigned char>(pb <= pc ? b : c);
}

// ---- deflate: greedy matches over a 32 KiB window, fixed Huffman codes ----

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

void PutMatch(BitWriter& out, std::size_t length, std::size_t distance) {
    std::size_t li = kLengthBase.size() - 1;
    while (kLengthBase[li] > length) --li;
    PutLiteralOrLength(out, 257 + static_cast<int>(li));
    out.Bits(static_cast<unsigned>(length - kLengthBase[li]), kLengthExtra[li]);
    std::size_t di = kDistBase.size() - 1;
    while (kDistBase[di] > distance) --di;
    out.Code(static_cast<unsigned>(di), 5);
    out.Bits(static_cast<unsigned>(distance - kDistBase[di]), kDistExtra[di]);
}

std::string Deflate(const std::vector<unsigned char>& data) {
    constexpr std::size_t kWindow = 32768, kMinMatch = 3, kMaxMatch = 258, kMaxChain = 32;
    constexpr std::size_t kHashSize = 1u << 15;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> head(kHashSize, kNone), previous(kWindow, kNone);
    auto hash = [&](std::size_t i) {
        return ((static_cast<std::size_t>(data[i]) << 10) ^ (static_cast<std::size_t>(data[i + 1]) << 5) ^
                data[i + 2]) &
               (kHashSize - 1);
    };
    auto insert = [&](std::size_t i) {
        if (i + kMinMatch > data.size()) return;
        const std::size_t h = hash(i);
        previous[i % kWindow] = head[h];
        head[h] = i;
    };

    BitWriter out;
    out.Bits(1, 1);  // one final block
    out.Bits(1, 2);  // fixed codes
    std::size_t i = 0;
    while (i < data.size()) {
        std::size_t bestLength = 0, bestDistance = 0;
        if (i + kMinMatch <= data.size()) {
            const std::size_t limit = std::min(kMaxMatch, data.size() - i);
            std::size_t candidate = head[hash(i)];
            for (std::size_t chain = 0; candidate != kNone && chain < kMaxChain; ++chain) {
                if (i - candidate > kWindow - 1) break;
                std::size_t length = 0;
                while (length < limit && data[candidate + length] == data[i + length]) ++length;
                if (length > bestLength) {
                    bestLength = length;
                    bestDistance = i - candidate;
                    if (length == limit) break;
                }
                const std::size_t next = previous[candidate % kWindow];
                if (next == kNone || next >= candidate) break;
                candidate = next;
            }
        }
        if (bestLength >= kMinMatch) {
            PutMatch(out, bestLength, bestDistance);
            for (std::size_t k = 0; k < bestLength; ++k) insert(i + k);
            i += bestLength;
        } else {
            PutLiteralOrLength(out, data[i]);
            insert(i);
            ++i;
        }
    }
    PutLiteralOrLength(out, 256);
    return out.Finish();
}

std::uint32_t Crc32(const std::string& bytes, std::size_t from) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        crc = table[(crc ^ static_cast<unsigned char>(bytes[i])) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

void PutU32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xFFu));
}

void PutChunk(std::string& png, const char* type, const std::string& data) {
    PutU32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.append(type, 4);
    png.append(data);
    PutU32(png, Crc32(png, start));
}

}  // namespace

std::string EncodeTrackPng(const Engine::Texture2D& texture) {
    const std::size_t width = static_cast<std::size_t>(texture.width());
    const std::size_t height = static_cast<std::size_t>(texture.height());
    const std::vector<Engine::Color32> pixels = texture.GetPixels32();
    // Rows from the top, each with filter "none"; the matcher finds the flat runs and repeated rows.
    std::vector<unsigned char> raw;
    raw.reserve((width * 4 + 1) * height);
    for (std::size_t row = 0; row < height; ++row) {
        raw.push_back(0);
        const std::size_t y = height - 1 - row;
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t index = y * width + x;
            const Engine::Color32 c = index < pixels.size() ? pixels[index] : Engine::Color32{};
            raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
        }
    }
    std::string zlib("\x78\x01", 2);
    zlib += Deflate(raw);
    PutU32(zlib, Adler32(raw));

    std::string header;
    PutU32(header, static_cast<std::uint32_t>(width));
    PutU32(header, static_cast<std::uint32_t>(height));
    header +=
        std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", {});
    return png;
}

Engine::Texture2DPtr DecodeTrackPng(const std::string& bytes, std::string& error) {
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.size() < 8 || bytes.compare(0, 8, signature) != 0) return error = "not a PNG file", nullptr;
    std::uint32_t width = 0, height = 0;
    int channels = 0;
    bool haveHeader = false, ended = false;
    std::vector<unsigned char> compressed;
    std::size_t pos = 8;
    while (pos + 12 <= bytes.size()) {
        const std::uint32_t length = ReadU32(bytes, pos);
        if (length > bytes.size() - pos - 12) return error = "truncated chunk", nullptr;
        const std::string type = bytes.substr(pos + 4, 4);
        const std::size_t data = pos + 8;
        if (type == "IHDR") {
            if (length != 13) return error = "bad header", nullptr;
            width = ReadU32(bytes, data);
            height = ReadU32(bytes, data + 4);
            const int depth = static_cast<unsigned char>(bytes[data + 8]);
            const int colour = static_cast<unsigned char>(bytes[data + 9]);
            const int interlace = static_cast<unsigned char>(bytes[data + 12]);
            if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0)
                return error = "only 8-bit RGB or RGBA pictures without interlacing are read", nullptr;
            if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(Engine::Texture::kMaxSize) ||
                height > static_cast<std::uint32_t>(Engine::Texture::kMaxSize))
                return error = "bad picture size", nullptr;
            channels = colour == 2 ? 3 : 4;
            haveHeader = true;
        } else if (type == "IDAT") {
            compressed.insert(compressed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(data),
                              bytes.begin() + static_cast<std::ptrdiff_t>(data + length));
        } else if (type == "IEND") {
            ended = true;
            break;
        }
        pos = data + length + 4;
    }
    if (!haveHeader) return error = "no header", nullptr;
    if (!ended) return error = "truncated file", nullptr;
    if (compressed.size() < 6 || (compressed[0] & 0x0Fu) != 8 ||
        ((compressed[0] << 8) | compressed[1]) % 31 != 0)
        return error = "bad zlib header", nullptr;
    // Strip the zlib header and checksum; the deflate data sits between them.
    std::vector<unsigned char> deflate(compressed.begin() + 2, compressed.end() - 4);

    const std::size_t stride = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    const std::size_t expected = (stride + 1) * height;
    std::vector<unsigned char> raw;
    raw.reserve(expected);
    if (!Inflate(deflate, raw, expected, error)) return nullptr;
    if (raw.size() != expected) return error = "image data has the wrong size", nullptr;
    const std::size_t tail = compressed.size() - 4;
    const std::uint32_t checksum = (static_cast<std::uint32_t>(compressed[tail]) << 24) |
                                   (static_cast<std::uint32_t>(compressed[tail + 1]) << 16) |
                                   (static_cast<std::uint32_t>(compressed[tail + 2]) << 8) |
                                   static_cast<std::uint32_t>(compressed[tail + 3]);
    if (checksum != Adler32(raw)) return error = "image data checksum mismatch", nullptr;

    // Undo the row filters in place; rows are stored from the top.
    std::vector<unsigned char> image(stride * height);
    for (std::size_t row = 0; row < height; ++row) {
        const unsigned char filter = raw[row * (stride + 1)];
        const unsigned char* in = raw.data() + row * (stride + 1) + 1;
        unsigned char* out = image.data() + row * stride;
        const unsigned char* up = row > 0 ? out - stride : nullptr;
        const std::size_t bpp = static_cast<std::size_t>(channels);
        for (std::size_t i = 0; i < stride; ++i) {
            const int a = i >= bpp ? out[i - bpp] : 0;
            const int b = up ? up[i] : 0;
            const int c = (up && i >= bpp) ? up[i - bpp] : 0;
            int value = in[i];
            switch (filter) {
                case 0:
                    break;
                case 1:
                    value += a;
                    break;
                case 2:
                    value += b;
                    break;
                case 3:
                    value += (a + b) / 2;
                    break;
                case 4:
                    value += Paeth(a, b, c);
                    break;
                default:
                    return error = "bad row filter", nullptr;
            }
            out[i] = static_cast<unsigned char>(value & 0xFF);
        }
    }

    auto texture = std::make_shared<Engine::Texture2D>(static_cast<int>(width), static_cast<int>(height),
                                                       Engine::TextureFormat::RGBA32, false);
    std::vector<Engine::Color32> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t y = 0; y < height; ++y) {
        // Textures keep their rows from the bottom.
        const unsigned char* row = image.data() + (height - 1 - y) * stride;
        for (std::size_t x = 0; x < width; ++x) {
            const unsigned char* p = row + x * static_cast<std::size_t>(channels);
            pixels[y * width + x] = {p[0], p[1], p[2],
                                     channels == 4 ? p[3] : static_cast<unsigned char>(255)};
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply(false);
    return texture;
}

std::string TrackPictureFile::DataFolder() {
    return DataFolderSetting();
}
void TrackPictureFile::SetDataFolder(std::string folder) {
    DataFolderSetting() = std::move(folder);
}

const Engine::Texture2DPtr& TrackPictureFile::Texture() const {
    if (texture_ || loadFailed_ || file.empty()) return texture_;
    std::string error;
    const std::string path = DataFolder() + "/" + file;
    if (std::optional<std::string> bytes = Engine::Files::ReadAllText(path, &error))
        texture_ = DecodeTrackPng(*bytes, error);
    if (!texture_) {
        loadFailed_ = true;
        Log::Error("Cannot read the track picture {0}: {1}", path, error);
    }
    return texture_;
}

Engine::JsonValue TrackPictureFile::ToJsonValue() const {
    return file.empty() ? Engine::JsonValue() : Engine::JsonValue(file);
}

bool TrackPictureFile::FromJsonValue(const Engine::JsonValue& json, std::string& error) {
    texture_.reset();
    loadFailed_ = false;
    if (json.is_null()) {
        file.clear();
        return true;
    }
    if (!json.is_string()) {
        error = "expected a picture file path";
        return false;
    }
    file = json.get<std::string>();
    return true;
}

}  // namespace Pellucor::Quarnvane
