/*
 * Checks PNG writing and reading through files and in memory, with an eye on row order, channels
 * and damaged input. Textures keep the bottom row first while PNG stores the top row first, so
 * encoding and decoding each have to flip the picture. The tests compare round trips, read encoded
 * bytes directly with stb to see the stored order, and decode two fixed pictures whose pixels are
 * computed separately. Failed loads from a path yield a placeholder, whereas failed decodes from
 * memory yield null and an error text.
 */
#include "engine/render/ImageFile.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/io/Files.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using namespace Engine;

// 16 × 16 RGBA pictures of pixel (x, row from the top) = (16x, 16row, 8(x + row), 255 − x), each
// row with filter row % 5, deflated with dynamic and with fixed Huffman codes.
const char* kDynamicPng =
    "89504e470d0a1a0a0000000d49484452000000100000001008060000001ff3ff610000010b4944415478dac5d09b9bc3"
    "4014c6e1b317080e2e06168a83c560f160703038181c2c0e160f16078bc162b0185c3cb9df93cdee9fd042bee7f9e907"
    "2f00c02ac05b7c10b384af29007f44380c0a64afe1d819085a0ba786006b076195802a53888a0c74ce10f31b08efefe0"
    "e9deb70378a50ff085f13c0f9eedf3ff095e090fab40b9f8789c25065380a71111078561af517506a3d6a26e08e3daa1"
    "a9123c9729da22c34bce481ba2927b239ebef746245c05858b4f6a96144d01e911291e14995ed3b933645b4b9786886a"
    "47d72a2157a6742b324a72a6fb86e8c2bd11f5716f448e57c166f1f93c4bb653c097119906c5d75eb3eb0cdf5acb4943"
    "7caf1da755c28f32e5acc8f827e76dbff110dae31e622a890000000049454e44ae426082";
const char* kFixedPng =
    "89504e470d0a1a0a0000000d49484452000000100000001008060000001ff3ff610000014c49444154780163606060f8"
    "2fc0c0f14f8141e0af0183c41f070685df010c1abf12180c7e163058fc686070f83e81c1e3db028680af1b1822be1c60"
    "48f87c8121e3d30386828f1f182a3e30320870800c201b33010d60a004333328083470707030908b59c0263150820334"
    "fe0b0418fc5308b0f86b10e0f0c721c0e3774040c0af8480889f0501093f1a0232be4f0828f8b620a0e2eb8680862f07"
    "023a3e5f0898f0e941c08c8f1f0216000331c160a003d14365a0037141c07f810511ff141624fc355890f1c76141c1ef"
    "800515bf121634fc2c58d0f1a361c184ef1316ccf8b660c182af1b16acf87260c186cf1716ecf8f460c1818f1f169c00"
    "06e28688810ec4028b810ec40f15ff053e34fc53f8d0f1d7e0c3843f0e1f66fc0ef8b0e057c287153f0b3e6cf8d1f061"
    "c7f7091f0e7c5bf0e1c4d70d1f2e7c39f0e1c6e70b1f1e7c7af0e1c5c70f400000f110dae32d25b84b0000000049454e"
    "44ae426082";

std::string FromHex(const std::string& hex) {
    std::string out;
    // Two digits make one byte, and a last digit without a partner is ignored by the i + 1 bound.
    // The result may hold zero bytes, which std::string keeps because it stores its length.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(ImageFileTest, PngKeepsRowOrderAndColoursThroughAFile) {
    Runtime rt;
    TestSupport::TempFolder folder;
    std::vector<Color32> pixels(6, Color32{0, 0, 0, 255});
    pixels[0] = {255, 0, 0, 255};  // bottom left
    // Index 5 is row 1, column 2 of a picture 3 wide, counted from the bottom. Its alpha of 128
    // shows that transparency survives and that the colour is not changed by it.
    pixels[5] = {0, 0, 255, 128};  // top right
    const std::string path = (folder / "p.png").string();
    ASSERT_TRUE(WritePng(path, pixels, 3, 2));
    Texture2DPtr t = LoadTexture(path);
    ASSERT_EQ(t->width(), 3);
    ASSERT_EQ(t->height(), 2);
    EXPECT_EQ(t->GetPixels32(), pixels);
}

TEST(ImageFileTest, UnreadableFilesGiveTheMagentaPlaceholderAndAnErrorNamingThem) {
    Runtime rt;
    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    const std::string garbage = (folder / "garbage.png").string();
    ASSERT_TRUE(Files::WriteAllTextAtomic(garbage, "not a picture"));
    for (const std::string& path : {garbage, (folder / "missing.png").string()}) {
        Texture2DPtr t = LoadTexture(path);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetPixel32(0, 0), (Color32{255, 0, 255, 255}));
        ASSERT_FALSE(log.errors.empty());
        // On the second round the list already holds the first file's error, so checking that it
        // isn't empty proves little by then. Looking for the path in the newest entry shows that
        // this load logged its own error.
        EXPECT_NE(log.errors.back().find(path), std::string::npos);
    }
}

// A picture whose every pixel differs from its neighbours, so that a row or a channel out of place
// shows; opaque grey when `grey`.
std::vector<Color32> TestPicture(int width, int height, bool grey) {
    std::vector<Color32> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The conversion wraps modulo 256: at x = 4, y = 2 the sum is 340 and v becomes 84.
            // The alpha below wraps the same way there, from -5 to 251. That is harmless, since
            // the values just need to be distinct and repeatable.
            const auto v = static_cast<std::uint8_t>(40 * x + 90 * y);
            pixels.push_back(grey ? Color32{v, v, v, 255}
                                  : Color32{v, static_cast<std::uint8_t>(255 - 50 * x),
                                            static_cast<std::uint8_t>(60 * y),
                                            static_cast<std::uint8_t>(255 - 30 * x - 70 * y)});
        }
    return pixels;
}

TEST(ImageFileTest, BothPackingsWriteRowsTopFirstInTheirChannelsAndReadBack) {
    Runtime rt;
    constexpr int kWidth = 5, kHeight = 3;
    struct Case {
        const char* name;
        PngPacking packing;
        bool grey;
        int channels;
    };
    // The three-channel cases use the grey picture because its alpha is 255 throughout. Dropping
    // the alpha then loses nothing, and the picture read back can be compared in full.
    for (const Case& c : {Case{"adaptive, alpha", PngPacking::Adaptive, false, 4},
                          Case{"adaptive, grey RGB", PngPacking::Adaptive, true, 3},
                          Case{"unfiltered, alpha", PngPacking::Unfiltered, false, 4},
                          Case{"unfiltered, grey RGB", PngPacking::Unfiltered, true, 3}}) {
        SCOPED_TRACE(c.name);
        const std::vector<Color32> pixels = TestPicture(kWidth, kHeight, c.grey);
        const std::string bytes = EncodePng(pixels, kWidth, kHeight, c.channels, c.packing);
        EXPECT_EQ(EncodePng(pixels, kWidth, kHeight, c.channels, c.packing), bytes)
            << "the same bytes every time";

        // The file as stored, read without the engine's conversion: the top row first.
        int w = 0, h = 0, n = 0;
        // The final 0 asks stb to keep the file's own channel count, which it reports in n; a
        // fixed count would hide a wrong one.
        unsigned char* raw = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                   static_cast<int>(bytes.size()), &w, &h, &n, 0);
        ASSERT_TRUE(raw);
        EXPECT_EQ(w, kWidth);
        EXPECT_EQ(h, kHeight);
        EXPECT_EQ(n, c.channels);
        // In a bottom-first picture 5 wide and 3 high the top left pixel is at 2 * 5 = 10, and it
        // has to be the first pixel stored in the file.
        const Color32 topLeft = pixels[(kHeight - 1) * kWidth];
        EXPECT_EQ(raw[0], topLeft.r);
        EXPECT_EQ(raw[1], topLeft.g);
        EXPECT_EQ(raw[2], topLeft.b);
        if (n == 4) EXPECT_EQ(raw[3], topLeft.a);
        stbi_image_free(raw);

        std::string error;
        const Texture2DPtr back = DecodePng(bytes, error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->GetPixels32(), pixels);
    }

    // A texture gives its own channels: RGB for RGB24, RGBA for the others (the IHDR colour type).
    for (TextureFormat format : {TextureFormat::RGB24, TextureFormat::RGBA32}) {
        Texture2D texture(kWidth, kHeight, format);
        texture.SetPixels32(TestPicture(kWidth, kHeight, false));
        const std::string bytes = EncodePng(texture);
        ASSERT_GT(bytes.size(), 25u);
        // Byte 25 follows 8 bytes of signature, 4 of chunk length, 4 of chunk type, 4 each of
        // width and height and 1 of bit depth. In PNG, colour type 2 is RGB and 6 is RGBA.
        EXPECT_EQ(bytes[25], format == TextureFormat::RGB24 ? 2 : 6);
    }
}

// The pixels of both fixtures, bottom row first as textures keep them.
std::vector<Color32> FixturePixels() {
    std::vector<Color32> pixels;
    // Counting rows down from 15 turns the top-first formula into bottom-first order, so the first
    // pixel is (0, 240, 120, 255). The largest products are 240, so nothing wraps.
    for (int row = 15; row >= 0; --row)
        for (int x = 0; x < 16; ++x)
            pixels.push_back({static_cast<std::uint8_t>(16 * x), static_cast<std::uint8_t>(16 * row),
                              static_cast<std::uint8_t>(8 * (x + row)), static_cast<std::uint8_t>(255 - x)});
    return pixels;
}

TEST(ImageFileTest, ReadsDeflatedPicturesWithEveryRowFilter) {
    Runtime rt;
    // Sixteen rows with the filter chosen by row % 5 use each of the five PNG filters at least
    // three times. Comparing whole pictures also catches an error that one row hands on to the
    // next through its filter.
    for (const char* hex : {kDynamicPng, kFixedPng}) {
        std::string error;
        Texture2DPtr texture = DecodePng(FromHex(hex), error);
        ASSERT_TRUE(texture) << error;
        ASSERT_EQ(texture->width(), 16);
        ASSERT_EQ(texture->height(), 16);
        EXPECT_EQ(texture->GetPixels32(), FixturePixels());
    }
}

TEST(ImageFileTest, BrokenPngFilesAreRefused) {
    Runtime rt;
    const std::string good = FromHex(kDynamicPng);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string badData = good;
    // The chunk type takes 4 bytes and the zlib header 2, so an offset of 10 falls past both, into
    // the deflate stream.
    badData[good.find("IDAT") + 10] ^= 0x5A;  // inside the compressed data
    for (const Case& c :
         {Case{"empty", ""}, Case{"not a PNG", "GIF89a........"},
          Case{"cut short", good.substr(0, good.size() / 2)}, Case{"damaged data", badData}}) {
        std::string error;
        EXPECT_EQ(DecodePng(c.bytes, error), nullptr) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }

    // No cut or damaged byte anywhere gives anything but a refusal or the right picture (stb alone
    // reads some damaged pixel data into a wrong picture).
    const std::vector<Color32> right = FixturePixels();
    for (const char* hex : {kDynamicPng, kFixedPng}) {
        const std::string file = FromHex(hex);
        // Position i is used twice: as the length of a cut file, from 0 up to one byte short of
        // the whole, and as the place of a changed byte. XOR with a non-zero value is certain to
        // change it. A decode that still succeeds is accepted if the pixels are right, and i is
        // printed if they aren't.
        for (size_t i = 0; i < file.size(); ++i) {
            std::string error, damaged = file;
            damaged[i] = static_cast<char>(damaged[i] ^ 0x21);
            for (const std::string& bytes : {file.substr(0, i), damaged}) {
                Texture2DPtr texture = DecodePng(bytes, error);
                if (texture) {
                    EXPECT_EQ(texture->GetPixels32(), right) << i;
                }
            }
        }
    }
}

}  // namespace
