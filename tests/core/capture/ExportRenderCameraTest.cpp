/*
 * Takes screenshots through the export component and decodes the written files with separate code,
 * so an encoder mistake cannot hide behind a matching one in the reader. The fixture builds a rig
 * whose child camera clears to magenta, which makes the expected pixels known without drawing
 * anything. Decode checks the checksums itself and leaves the pixels to stb_image. The tests then
 * compare size, channels and colour, and check that the camera, the texture pool and the save
 * folder are left as they should be.
 */
#include "core/capture/ExportRenderCamera.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/LogCapture.h"
#include "support/SaveFolder.h"

// An independent PNG reader to check what the encoder writes.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

using Pellucor::Utils::ExportRenderCamera;
using Pellucor::Utils::Vector2Int;

namespace {

// If stb_image rejects the file, pixels stays empty, so the tests assert the size and channels
// before they call At.
struct DecodedPng {
    int width = 0, height = 0, channels = 0;
    std::vector<unsigned char> pixels;  // top row first
    bool checksumsOk = false;           // every chunk's CRC and the zlib stream's Adler-32

    // Rows are packed without padding. In a 1242 x 2688 image with 4 channels, (1241, 2687) gives
    // (2687 * 1242 + 1241) * 4 = 13353980, four bytes before the end. There is no range check.
    const unsigned char* At(int x, int yFromTop) const {
        return pixels.data() + (static_cast<size_t>(yFromTop) * width + x) * channels;
    }
};

// Bit by bit, on purpose unlike the encoder's table.
std::uint32_t SlowCrc(const unsigned char* data, size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // Subtracting the low bit from zero gives a mask of all ones or all zeros, so the
        // polynomial is applied only when the bit shifted out is 1.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG and zlib store these numbers with the highest byte first, so they are put together by shifts
// whatever the host's byte order.
std::uint32_t ReadU32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Adler-32 the slow way, reducing after every byte.
std::uint32_t SlowAdler(const unsigned char* data, size_t size) {
    std::uint32_t a = 1, b = 0;
    for (size_t i = 0; i < size; ++i) {
        a = (a + data[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

DecodedPng Decode(const std::string& bytes) {
    DecodedPng out;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::string zlib;  // the IDAT chunks' data, joined
    // Every chunk's CRC, walking from after the signature to IEND.
    out.checksumsOk = bytes.size() > 8;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, hence the 12 bytes
    // beside the data. A 13-byte header chunk at 8 has its CRC at 29 and the next chunk at 33.
    for (size_t pos = 8; out.checksumsOk && pos + 12 <= bytes.size();) {
        const std::uint32_t length = ReadU32(data + pos);
        // This has to come before the CRC, which would otherwise read past the buffer on a wrong
        // length.
        if (pos + 12 + length > bytes.size()) {
            out.checksumsOk = false;
            break;
        }
        // The CRC covers the type and the data but not the length field, so it starts 4 bytes in
        // and runs over length + 4 bytes.
        out.checksumsOk = SlowCrc(data + pos + 4, length + 4) == ReadU32(data + pos + 8 + length);
        const std::string type(bytes, pos + 4, 4);
        if (type == "IDAT") zlib.append(bytes, pos + 8, length);
        const bool end = type == "IEND";
        pos += 12 + length;
        if (end) {
            // Nothing may follow IEND. Bytes left over from a longer, earlier file would fail
            // here.
            out.checksumsOk = out.checksumsOk && pos == bytes.size();
            break;
        }
    }
    int rawSize = 0;
    char* raw = stbi_zlib_decode_malloc(zlib.data(), static_cast<int>(zlib.size()), &rawSize);
    // The conditions run left to right: a failed decode or a stream too short for its 2-byte
    // header and 4-byte trailer stops before the memory is read. The trailer is the Adler-32 of
    // the uncompressed bytes.
    out.checksumsOk = out.checksumsOk && raw && zlib.size() >= 6 &&
                      SlowAdler(reinterpret_cast<const unsigned char*>(raw), static_cast<size_t>(rawSize)) ==
                          ReadU32(reinterpret_cast<const unsigned char*>(zlib.data()) + zlib.size() - 4);
    STBI_FREE(raw);
    // The last argument 0 keeps the file's own channel count, so an RGB file reports 3 and is not
    // widened to 4.
    unsigned char* pixels = stbi_load_from_memory(data, static_cast<int>(bytes.size()), &out.width,
                                                  &out.height, &out.channels, 0);
    if (pixels) {
        out.pixels.assign(pixels, pixels + static_cast<size_t>(out.width) * out.height * out.channels);
        stbi_image_free(pixels);
    }
    return out;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ExportRenderCameraTest : public ::testing::Test {
protected:
    // The members below are already built when this body runs, so the Runtime exists before the
    // first object is created.
    ExportRenderCameraTest() {
        // A small screen, so a capture's size visibly comes from the request alone.
        Engine::Screen::SetResolution(640, 480);
        Engine::RenderSystem::Get().SetScreenSize(640, 480);

        rig = Engine::GameObject::Create("CaptureRig");
        Engine::GameObject* lens = Engine::GameObject::Create("Lens", rig->transform());
        camera = lens->AddComponent<Engine::Camera>();
        camera->clearFlags = Engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = Engine::Color{1.0f, 0.0f, 1.0f, 1.0f};
        exporter = rig->AddComponent<ExportRenderCamera>();
    }

    TestSupport::ScopedSaveFolder save{{.tag = "qv-capture", .preferences = false}};
    TestSupport::LogCapture log;
    // These two are references into log, so log has to be declared before them.
    std::vector<std::string>& logs = log.messages;
    std::vector<std::string>& errors = log.errors;
    Engine::Runtime rt;
    Engine::GameObject* rig = nullptr;
    Engine::Camera* camera = nullptr;
    ExportRenderCamera* exporter = nullptr;
};

TEST_F(ExportRenderCameraTest, CapturesAtTheRequestedSizeWhateverTheScreen) {
    EXPECT_EQ(exporter->renderCamera(), camera) << "the camera below the component's object";
    // The path is relative to the save folder, and the captures folder inside it is made by the
    // call.
    ASSERT_TRUE(exporter->SnapScreenshot("captures/store.png", {1242, 2688}, 4));

    const std::filesystem::path file = save.Save() / "captures" / "store.png";
    const DecodedPng png = Decode(ReadFile(file));
    EXPECT_TRUE(png.checksumsOk);
    ASSERT_EQ(png.width, 1242);
    ASSERT_EQ(png.height, 2688);
    ASSERT_EQ(png.channels, 4);
    // Two opposite corners and a point inside show that the clear covered the full target and not
    // just a screen-sized part of it. Magenta 1, 0, 1 becomes 255, 0, 255.
    for (const unsigned char* p : {png.At(0, 0), png.At(1241, 2687), png.At(600, 1300)}) {
        EXPECT_EQ(p[0], 255);
        EXPECT_EQ(p[1], 0);
        EXPECT_EQ(p[2], 255);
        EXPECT_EQ(p[3], 255);
    }

    // The camera and the temporary target are given back.
    EXPECT_EQ(camera->targetTexture, nullptr);
    EXPECT_EQ(Engine::RenderSystem::Get().texturePool().inUseCount(), 0);
    EXPECT_EQ(Engine::RenderTexture::active(), nullptr);
    EXPECT_TRUE(errors.empty());
    ASSERT_FALSE(logs.empty());
    EXPECT_EQ(logs.back(),
              "<color=green><b>Screenshot captured.</b></color><color=white> It was saved at \"</color><i>" +
                  file.string() + "</i><color=white>\". (1242 x 2688)</color>");

    // A second capture replaces the file, here as RGB.
    exporter->textureFormat = Engine::TextureFormat::RGB24;
    // The new file is far smaller than the first, so an overwrite that did not truncate would
    // leave a tail and fail the checksum walk.
    ASSERT_TRUE(exporter->SnapScreenshot("captures/store.png", {16, 8}, 1));
    const DecodedPng small = Decode(ReadFile(file));
    EXPECT_TRUE(small.checksumsOk);
    EXPECT_EQ(small.width, 16);
    EXPECT_EQ(small.height, 8);
    EXPECT_EQ(small.channels, 3);
}

TEST_F(ExportRenderCameraTest, RefusesWhatItCannotCaptureOrPlace) {
    struct Case {
        const char* name;
        std::string path;
        Vector2Int resolution;
    };
    const std::vector<Case> cases = {
        {"zero width", "a.png", {0, 100}},
        {"negative height", "a.png", {100, -1}},
        {"beyond the largest texture", "a.png", {16385, 16}},
        {"no file name", "", {16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, so the count of 1 means exactly one error per refused call.
        errors.clear();
        EXPECT_FALSE(exporter->SnapScreenshot(c.path, c.resolution, 1));
        EXPECT_EQ(errors.size(), 1u);
    }
    // The refusals left neither a partial file nor an empty folder behind.
    EXPECT_TRUE(std::filesystem::is_empty(save.Save()));

    // Without a camera on the object or below it.
    Engine::Destroy(camera->gameObject());
    // The frame step completes the destroy, so the exporter's next lookup finds no camera.
    rt.StepFrame();
    errors.clear();
    EXPECT_EQ(exporter->renderCamera(), nullptr);
    EXPECT_FALSE(exporter->SnapScreenshot("a.png", {16, 16}, 1));
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
