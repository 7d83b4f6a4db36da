// The currency icons drawn in code: each covers its share of the square in its own colour with
// clear corners; the three side by side go to pictures/currency_icons.png in the build folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/effects/CurrencyIcons.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture2D.h"

namespace {

using Pellucor::Quarnvane::Content::CurrencyIcon;
using Pellucor::Quarnvane::Content::CurrencyIconTexture;

// Each icon is measured on its raw pixels first, then blended into its third of a shared strip,
// which is written once after the loop. A failed ASSERT leaves the test at once, so no picture is
// written then; a failed EXPECT still lets it through.
TEST(CurrencyIcons, EachIconCoversItsShapeInItsColourWithClearCorners) {
    struct Case {
        CurrencyIcon icon;
        const char* name;
        float minCover, maxCover;
        // Channel arithmetic is done in int, so a margin such as b + 60 cannot wrap at 255.
        bool (*colour)(Engine::Color32);
    } cases[] = {
        {CurrencyIcon::Coin, "coin", 0.55f, 0.75f,
         [](Engine::Color32 c) { return c.r > c.g && c.g > c.b + 60; }},
        {CurrencyIcon::Gem, "gem", 0.3f, 0.6f, [](Engine::Color32 c) { return c.b > c.r + 40; }},
        {CurrencyIcon::Xp, "xp", 0.25f, 0.6f, [](Engine::Color32 c) { return c.r > c.b + 80 && c.g > c.b; }},
    };
    constexpr int n = 64;
    std::vector<Engine::Color32> strip(static_cast<std::size_t>(3 * n * n));
    int column = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto texture = CurrencyIconTexture(c.icon);
        ASSERT_EQ(texture->width(), n);
        // Compares the returned pointers, not the pixels: a second call must hand back the same
        // texture object.
        EXPECT_EQ(CurrencyIconTexture(c.icon), texture) << "made once";
        const std::vector<Engine::Color32> px = texture->GetPixels32();
        int covered = 0, coloured = 0;
        for (const Engine::Color32& p : px)
            if (p.a > 128) {
                ++covered;
                coloured += c.colour(p) ? 1 : 0;
            }
        const float cover = static_cast<float>(covered) / (n * n);
        EXPECT_GT(cover, c.minCover);
        EXPECT_LT(cover, c.maxCover);
        // Tolerates up to a fifth of the covered pixels missing the colour rule; with 2000
        // covered, more than 1600 must match.
        EXPECT_GT(coloured, covered * 8 / 10);
        for (int corner : {0, n - 1, n * (n - 1), n * n - 1})
            EXPECT_EQ(px[static_cast<std::size_t>(corner)].a, 0);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                Engine::Color32 p = px[static_cast<std::size_t>(y * n + x)];
                // Over the menus' background, so the picture shows what a player sees.
                const float a = p.a / 255.0f;
                // Adding 0.5 makes the cast round to nearest instead of truncating. With a = 0 and
                // bg = 0.20 the result is 51, the plain background.
                auto over = [a](std::uint8_t v, float bg) {
                    return static_cast<std::uint8_t>(v * a + bg * 255.0f * (1 - a) + 0.5f);
                };
                // Strip rows are 192 pixels wide, so column 1, y = 2, x = 5 lands at 384 + 64 + 5
                // = 453.
                strip[static_cast<std::size_t>(y * 3 * n + column * n + x)] = {
                    over(p.r, 0.10f), over(p.g, 0.13f), over(p.b, 0.20f), 255};
            }
        ++column;
    }
    const std::filesystem::path dir(QV_PICTURES_DIR);
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(Engine::WritePng((dir / "currency_icons.png").string(), strip, 3 * n, n));
}

}  // namespace
