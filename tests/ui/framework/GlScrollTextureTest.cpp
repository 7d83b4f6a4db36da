// A scrolling UI texture drawn offscreen: the image's pattern moves on screen as ScrollTexture moves
// its material's offset, and repeats as the material's scale says.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "support/GlOffscreen.h"
#include "support/UiRects.h"
#include "ui/framework/effects/ScrollTexture.h"

namespace {

using Engine::Color32;

class GlScrollTextureTest : public TestSupport::GlOffscreenTest {
protected:
    GlScrollTextureTest() : GlOffscreenTest(200, 50) {}

    // Red over the left half of the texture, blue over the right.
    static std::shared_ptr<const Engine::Sprite> Halves() {
        auto texture = std::make_shared<Engine::Texture2D>(8, 2);
        texture->filterMode = Engine::FilterMode::Point;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 8; ++x)
                texture->SetPixel(x, y, x < 4 ? Engine::Color{1, 0, 0, 1} : Engine::Color{0, 0, 1, 1});
        texture->Apply();
        return std::make_shared<Engine::Sprite>(Engine::Sprite::Whole("Halves", texture));
    }
    // 'r' or 'b' for the pixel at a share of the width, mid-height.
    char At(const std::vector<Color32>& px, float share) const {
        const Color32 c = px.at(static_cast<std::size_t>(25 * width_ + static_cast<int>(share * width_)));
        return c.r > 200 && c.b < 50 ? 'r' : (c.b > 200 && c.r < 50 ? 'b' : '?');
    }
};

TEST_F(GlScrollTextureTest, ThePatternMovesWithTheOffsetAndRepeatsWithTheScale) {
    Engine::RectTransform* canvas = Engine::RectTransform::Create("Canvas");
    canvas->gameObject()->AddComponent<Engine::Canvas>();
    Engine::Image* image =
        TestSupport::Solid(TestSupport::Place(canvas, "Pattern", {0, 0}, {200, 50}), {1, 1, 1, 1});
    image->sprite = Halves();
    auto* scroll = image->gameObject()->AddComponent<Pellucor::Quarnvane::Utils::ScrollTexture>();
    scroll->_image = image;
    scroll->speed = {0.25f, 0.0f};

    // At rest: red then blue.
    std::vector<Color32> px = Frame();
    const double start = Engine::Time::time();
    EXPECT_EQ(At(px, 0.4f), 'r');
    EXPECT_EQ(At(px, 0.9f), 'b');

    // A second later the texture has moved a quarter of its width to the left, wrapping round.
    while (Engine::Time::time() - start < 1.0) px = Frame();
    EXPECT_EQ(At(px, 0.1f), 'r');
    EXPECT_EQ(At(px, 0.4f), 'b');
    EXPECT_EQ(At(px, 0.85f), 'r');

    // At twice the scale the halves repeat twice across the image.
    scroll->speed = {};
    image->material->SetMainTextureOffset({});
    image->material->SetMainTextureScale({2, 1});
    px = Frame();
    EXPECT_EQ(At(px, 0.1f), 'r');
    EXPECT_EQ(At(px, 0.35f), 'b');
    EXPECT_EQ(At(px, 0.6f), 'r');
    EXPECT_EQ(At(px, 0.85f), 'b');
}

}  // namespace
