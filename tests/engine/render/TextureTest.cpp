/*
 * Checks the pool of temporary render textures, the pixel access of Texture2D and the reading back
 * of a render target. Pool tests compare handles and counters: a request takes a free texture with
 * the same description or creates one, and a release makes it free again until it has been idle
 * too long. The read-back test draws through Graphics outside any frame.
 */
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Texture2D.h"

using namespace Engine;
using namespace RenderTest;

namespace {

TEST(TexturePoolTest, TemporariesAreReusedByDescriptionAndDroppedWhenIdle) {
    Runtime rt;
    auto& pool = RenderSystem::Get().texturePool();
    RenderTexturePtr a = RenderTexture::GetTemporary(256, 256);
    RenderTexturePtr b = RenderTexture::GetTemporary(256, 256);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->isTemporary());
    RenderTexture::ReleaseTemporary(a);
    EXPECT_EQ(RenderTexture::GetTemporary(256, 256), a);      // same description
    EXPECT_NE(RenderTexture::GetTemporary(256, 256, 24), a);  // other depth
    EXPECT_NE(RenderTexture::GetTemporary(128, 256), a);      // other size
    // The four are a, b, the one with depth 24 and the one 128 wide. All count as in use,
    // including the two whose handles the test did not keep, since only a release returns them.
    EXPECT_EQ(pool.createdCount(), 4);
    EXPECT_EQ(pool.inUseCount(), 4);

    // A second release, or a texture the pool never gave out, is refused.
    RenderTexture::ReleaseTemporary(b);
    EXPECT_FALSE(pool.Release(b));
    EXPECT_FALSE(pool.Release(std::make_shared<RenderTexture>(8, 8)));
    EXPECT_EQ(pool.freeCount(), 1);

    // An idle texture outlives two frames and is gone after four. The test still holds b, but its
    // contents have been released.
    pool.keepFrames = 2;
    rt.RunFrames(2);
    EXPECT_EQ(pool.freeCount(), 1);
    rt.RunFrames(2);
    EXPECT_EQ(pool.freeCount(), 0);
    EXPECT_FALSE(b->IsCreated());
}

TEST(TexturePoolTest, OddSizesAreClampedNotRefused) {
    Runtime rt;
    RenderTexturePtr t = RenderTexture::GetTemporary(0, -5, 7);
    EXPECT_EQ(t->width(), 1);
    EXPECT_EQ(t->height(), 1);
    // A depth of 7 becomes 0, meaning no depth buffer.
    EXPECT_EQ(t->depth(), 0);
    EXPECT_EQ(RenderTexture(100000, 4).width(), Texture::kMaxSize);
}

TEST(Texture2DTest, PixelsSetGetAndBounds) {
    Texture2D t(4, 2);
    // Pixel storage appears only with the first write; until then reads give transparent black.
    EXPECT_FALSE(t.hasPixels());
    EXPECT_EQ(t.GetPixel32(1, 1), (Color32{0, 0, 0, 0}));
    t.SetPixel(1, 1, Color(1, 0.5f, 0, 1));
    t.SetPixel(9, 9, Color::white());  // outside: ignored
    // The half becomes 0.5 * 255 = 127.5, rounded to 128.
    EXPECT_EQ(t.GetPixel32(1, 1), (Color32{255, 128, 0, 255}));
    EXPECT_EQ(t.GetPixel32(99, 1), t.GetPixel32(3, 1));  // reads clamp to the edge
    // A 4 by 2 texture needs 8 values, so 3 are refused.
    EXPECT_FALSE(t.SetPixels32(std::vector<Color32>(3)));
    unsigned before = t.contentVersion();
    t.Apply();
    EXPECT_GT(t.contentVersion(), before);
    // The second argument gives up the pixels kept for reading, so the texture is no longer
    // readable.
    t.Apply(false, true);
    EXPECT_FALSE(t.isReadable());
    EXPECT_FALSE(t.hasPixels());
}

TEST(Texture2DTest, ReadPixelsGivesTheColourAChainOfBlitsStartedFrom) {
    Runtime rt;
    RenderTexturePtr a = RenderTexture::GetTemporary(8, 8), b = RenderTexture::GetTemporary(8, 8);
    Graphics::SetRenderTarget(a.get());
    Graphics::Clear(true, true, Color(0, 1, 0, 1));
    auto blur = std::make_shared<Material>("Blur");
    // The material does not alter the colour in this backend, so the green put in by the clear
    // comes out at the far end.
    Graphics::Blit(a, b.get(), blur.get(), 2);
    Texture2D out(8, 8);
    out.ReadPixels(Rect(0, 0, 8, 8), 0, 0);  // b is active after the blit
    EXPECT_EQ(out.GetPixel32(3, 3), (Color32{0, 255, 0, 255}));
    // The blit was made between frames; the log of the next completed frame carries it.
    rt.StepFrame();
    const auto& log = LastFrame();
    ASSERT_EQ(log.blits.size(), 1u);
    EXPECT_EQ(log.blits[0].camera, "");
    EXPECT_EQ(log.blits[0].shaderPass, 2);
}

}  // namespace
