#include "engine/render/ImageFile.h"

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/io/Files.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using namespace Engine;

TEST(ImageFileTest, PngKeepsRowOrderAndColoursThroughAFile) {
    Runtime rt;
    TestSupport::TempFolder folder;
    std::vector<Color32> pixels(6, Color32{0, 0, 0, 255});
    pixels[0] = {255, 0, 0, 255};  // bottom left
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
        EXPECT_NE(log.errors.back().find(path), std::string::npos);
    }
}

}  // namespace
