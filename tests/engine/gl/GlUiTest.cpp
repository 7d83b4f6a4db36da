// The UI drawn by the OpenGL back end offscreen, read back pixel by pixel: images placed by the
// canvas scaler, text glyphs inside their rectangles, colour tags, nine-slices, masks, fills and
// materials, drawn over the cameras; world-space canvases drawn through the camera that sees them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include <cstring>
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/gl/EglContext.h"
#include "engine/gl/GlGuiRenderer.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/gui/Gui.h"
#include "engine/gui/ImmediateGui.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FontLibrary.h"
#include "engine/time/Clock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"
#include "support/GlOffscreen.h"
#include "support/UiRects.h"

namespace {

using namespace Engine;
using TestSupport::Place;
using TestSupport::Solid;

// The upper bounds are exclusive so that a box built from a position and a size needs no
// correction: a rectangle at (10, 20) of 180 by 60 units becomes {10, 20, 190, 80}, which holds
// columns 10 to 189 and rows 20 to 79.
struct Box {
    int x0, y0, x1, y1;  // pixels, inclusive-exclusive, from the bottom-left
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

class GlUiTest : public TestSupport::GlOffscreenTest {
protected:
    GlUiTest() : GlOffscreenTest(200, 100) {}
    // The sprite library is shared by the whole process, so a sprite that one test registers, such
    // as "coins", would still be found by name in the next test if it were not cleared here.
    void TearDown() override {
        GlOffscreenTest::TearDown();
        SpriteLibrary::Default().Clear();
    }

    // A root overlay canvas at one canvas unit per pixel.
    static RectTransform* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        // No scaler is added, so positions and sizes given to Place can be compared directly with
        // pixel coordinates. A test that adds a CanvasScaler has to work out its own pixel box.
        RectTransform* rt = RectTransform::Create(name);
        rt->gameObject()->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return rt;
    }
    // Writes a frame as a PNG for inspection by eye, only when QV_UI_DUMP is set; an empty value
    // counts as set. The pixels are taken by value because their alpha is overwritten with 255, so
    // that the picture shows the colours opaque while the caller's copy stays as it was read.
    void Dump(const std::string& path, std::vector<Color32> px) {
        if (!getenv("QV_UI_DUMP")) return;
        for (auto& c : px) c.a = 255;
        WritePng(path, px, width_, height_);
    }
    // Each channel may differ by up to 11 levels, which absorbs rounding in blends: an expected
    // 191 accepts 180 to 202.
    static bool Near(Color32 c, int r, int g, int b) {
        return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12;
    }
    // Tests without a camera use this to recognise pixels on which nothing was drawn.
    static bool Black(Color32 c) { return c.r < 8 && c.g < 8 && c.b < 8; }
};

TEST_F(GlUiTest, ImageFillsItsScaledRectangleOverTheCameraAtTwoScreenSizes) {
    // A portrait reference of 1080 x 1920; the image covers x 270..810, y 960..1440 of it.
    for (int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        // Both sizes keep the reference's proportions: 54/1080 and 96/1920 are both 0.05. The
        // scale factor is therefore the same whether it is taken from the width or from the
        // height.
        Restart(54 * scale, 96 * scale);
        auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {0, 0, 1, 1};
        RectTransform* canvas = MakeCanvas();
        auto* scaler = canvas->gameObject()->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        Solid(Place(canvas, "Image", {270, 960}, {540, 480}), {1, 0, 0, 1});

        const auto px = Frame();
        // The image starts at a quarter of the width and ends at three quarters. At scale 1 that
        // is 13.5 to 40.5, which integer division cuts to 13 and 40, the two half-covered columns
        // that the loop skips. At scale 2 it is exactly 27 to 81. Vertically 960/1920 and
        // 1440/1920 of 96 give 48 and 72.
        const Box box{27 * scale / 2, 48 * scale, 81 * scale / 2, 72 * scale};
        int wrong = 0;
        ForEach(px, [&](int x, int y, Color32 c) {
            // Edge pixels may be partly covered.
            if (x == box.x0 || x == box.x1 || y == box.y0 || y == box.y1) return;
            // Inside, the red must hide the camera's blue; outside, the blue must survive, so an
            // image that is misplaced, too large or too small raises the count.
            if (box.Contains(x, y) ? !Near(c, 255, 0, 0) : !Near(c, 0, 0, 255)) ++wrong;
        });
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(GlUiTest, TextPutsGlyphPixelsInsideItsRectangleAndNoneOutside) {
    // Without a font no string could put glyphs on the screen, so the test stops here instead of
    // failing once for each string.
    ASSERT_TRUE(FontLibrary::Default().hasFonts());
    for (const char* s : {"Quarnvane 0123", "こんにちは世界", "안녕하세요 친구"}) {
        SCOPED_TRACE(s);
        RectTransform* canvas = MakeCanvas();
        const Box box{10, 20, 190, 80};
        auto* text = Place(canvas, "Label", {10, 20}, {180, 60})->gameObject()->AddComponent<Text>();
        text->fontSize = 20;
        text->alignment = TextAnchor::MiddleCenter;
        text->SetText(s);
        const auto px = Frame();
        // strlen counts bytes, not characters, which gives the three UTF-8 strings different file
        // names: 14, 21 and 22.
        Dump(std::string("/tmp/ui_text_") + std::to_string(strlen(s)) + ".png", px);
        int inside = 0, outside = 0;
        ForEach(px, [&](int x, int y, Color32 c) {
            if (Black(c)) return;
            // The conditional yields one of the two counters itself, and the increment applies to
            // that one.
            ++(box.Contains(x, y) ? inside : outside);
        });
        EXPECT_GT(inside, 100);
        EXPECT_EQ(outside, 0);
        // The loop keeps the same scene, so this canvas has to be gone before the next string is
        // drawn; otherwise its glyphs would be counted again.
        DestroyImmediate(canvas->gameObject());
    }
}

// Three equal letters stand on each side of the tag and the text is centred, so the colour change
// falls near the middle column, x = 100.
TEST_F(GlUiTest, ColourTagChangesTheGlyphsAfterIt) {
    RectTransform* canvas = MakeCanvas();
    auto* text = Place(canvas, "Label", {0, 0}, {200, 100})->gameObject()->AddComponent<Text>();
    text->fontSize = 32;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = {1, 0, 0, 1};
    text->SetText("HHH<color=#00FF00>HHH</color>");
    const auto px = Frame();
    Dump("/tmp/ui_color.png", px);
    int redLeft = 0, greenLeft = 0, redRight = 0, greenRight = 0;
    ForEach(px, [&](int x, int y, Color32 c) {
        // Drops the black background and the faint edge pixels of the glyphs, whose colour is too
        // weak to be sorted into red or green.
        if (c.r + c.g < 128) return;
        // Columns 90 to 110 belong to neither side, so a small shift of the text about the centre
        // does not put a letter on the wrong side.
        const bool red = c.r > c.g, left = x<width_ / 2 - 10, right = x> width_ / 2 + 10;
        if (left) ++(red ? redLeft : greenLeft);
        if (right) ++(red ? redRight : greenRight);
        (void)y;
    });
    EXPECT_GT(redLeft, 50);
    EXPECT_EQ(greenLeft, 0);
    EXPECT_GT(greenRight, 50);
    EXPECT_EQ(redRight, 0);
}

TEST_F(GlUiTest, InlineSpriteDrawsItsTextureInTheText) {
    auto tex = std::make_shared<Texture2D>(4, 4);
    tex->Fill({0, 0, 255, 255});
    tex->Apply();
    auto coins = std::make_shared<Sprite>(Sprite::Whole("coins", tex));
    // The tag in the text names the sprite, and the name is looked up in this library, so the
    // sprite has to be registered before the frame is drawn.
    SpriteLibrary::Default().Register(coins);
    RectTransform* canvas = MakeCanvas();
    auto* text = Place(canvas, "Cost", {0, 0}, {200, 100})->gameObject()->AddComponent<Text>();
    text->fontSize = 40;
    text->SetText("<sprite name=coins> 250");
    int blue = 0;
    ForEach(Frame(), [&](int, int, Color32 c) { blue += Near(c, 0, 0, 255) ? 1 : 0; });
    // The texture has only 16 texels, so more than 200 blue pixels also shows that the sprite is
    // enlarged towards the font size and not drawn texel for pixel.
    EXPECT_GT(blue, 200);
}

TEST_F(GlUiTest, NineSliceKeepsItsCornersWhileTheMiddleStretches) {
    // 16 x 16 texels: 4-texel corners red, edges green, the centre blue.
    auto tex = std::make_shared<Texture2D>(16, 16);
    // Point filtering keeps the borders between the coloured zones sharp; with blending, samples
    // near a border would be mixtures.
    tex->filterMode = FilterMode::Point;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool edgeX = x < 4 || x >= 12, edgeY = y < 4 || y >= 12;
            tex->SetPixel(x, y,
                          edgeX && edgeY   ? Color{1, 0, 0, 1}
                          : edgeX || edgeY ? Color{0, 1, 0, 1}
                                           : Color{0, 0, 1, 1});
        }
    tex->Apply();
    auto sprite = std::make_shared<Sprite>(Sprite::Whole("frame", tex));
    sprite->border = {4, 4, 4, 4};
    sprite->pixelsPerUnit = 25;  // a texel is 4 canvas units: corners 16 pixels wide
    RectTransform* canvas = MakeCanvas();
    auto* image = Solid(Place(canvas, "Frame", {20, 10}, {160, 80}), Color::white());
    image->sprite = sprite;
    image->type = Image::Type::Sliced;
    const auto px = Frame();
    // Each corner is 16 x 16 pixels whatever the image's size; a stretched image would make it 40 x 20.
    EXPECT_TRUE(Near(At(px, 22, 12), 255, 0, 0));
    // The frame covers x 20 to 180 and y 10 to 90, so its upper-right corner piece covers x 164 to
    // 180 and y 74 to 90, which includes this sample.
    EXPECT_TRUE(Near(At(px, 177, 87), 255, 0, 0));
    // Column 40 tells slicing from stretching: the sliced corner ends at 20 + 16 = 36, while a
    // stretched one would run to 60 and still be red here.
    EXPECT_TRUE(Near(At(px, 40, 12), 0, 255, 0)) << "past the corner: the bottom edge";
    EXPECT_TRUE(Near(At(px, 22, 30), 0, 255, 0)) << "above the corner: the left edge";
    EXPECT_TRUE(Near(At(px, 100, 50), 0, 0, 255));
    // Only the middle piece is left out. With no camera behind it, the hole reads as black.
    image->fillCenter = false;
    EXPECT_TRUE(Black(At(Frame(), 100, 50)));
}

TEST_F(GlUiTest, RectMaskClipsItsChildren) {
    RectTransform* canvas = MakeCanvas();
    RectTransform* viewport = Place(canvas, "Viewport", {50, 25}, {100, 50});
    viewport->gameObject()->AddComponent<RectMask2D>();
    // The position is relative to the viewport, so the content covers x 10 to 190 and y 5 to 95 of
    // the screen. It overhangs the mask on all four sides, and each side has to be clipped.
    Solid(Place(viewport, "Content", {-40, -20}, {180, 90}), {1, 0, 0, 1});
    const auto px = Frame();
    const Box box{50, 25, 150, 75};
    int wrong = 0;
    ForEach(px, [&](int x, int y, Color32 c) {
        // The mask's edges lie on whole pixels, so no edge pixel is excused here.
        if (box.Contains(x, y) ? !Near(c, 255, 0, 0) : !Black(c)) ++wrong;
    });
    EXPECT_EQ(wrong, 0);
}

TEST_F(GlUiTest, CanvasesDrawInSortOrderAndChildrenOverParents) {
    // The canvas with the higher order is created first, so drawing in creation order would put
    // red over green at x = 50 and fail.
    RectTransform* top = MakeCanvas("Top", 5);
    RectTransform* bottom = MakeCanvas("Bottom", 1);
    Solid(Place(top, "Green", {0, 0}, {100, 100}), {0, 1, 0, 1});
    RectTransform* red = Place(bottom, "Red", {0, 0}, {200, 100});
    Solid(red, {1, 0, 0, 1});
    // Blue at half opacity over opaque red gives 0.5 * 255, about 128, in both channels. Drawn
    // beneath its parent, it would not show at all.
    Solid(Place(red, "HalfBlue", {150, 0}, {50, 100}), {0, 0, 1, 0.5f});
    const auto px = Frame();
    EXPECT_TRUE(Near(At(px, 50, 50), 0, 255, 0)) << "the higher sorting order is on top";
    EXPECT_TRUE(Near(At(px, 120, 50), 255, 0, 0));
    EXPECT_TRUE(Near(At(px, 175, 50), 128, 0, 128)) << "a half-transparent child blends over its parent";
}

TEST_F(GlUiTest, RadialFillCoversTheSweptQuarter) {
    // Clockwise from the bottom: a quarter fill covers the lower-left quadrant.
    RectTransform* canvas = MakeCanvas();
    // The circle's centre is at (100, 50), and the samples are the middles of its four quadrants,
    // well away from the lines where the fill starts and stops.
    auto* image = Solid(Place(canvas, "Circle", {50, 0}, {100, 100}), Color::white());
    image->type = Image::Type::Filled;
    image->fillMethod = Image::FillMethod::Radial360;
    image->SetFillAmount(0.25f);
    const auto px = Frame();
    EXPECT_FALSE(Black(At(px, 75, 25)));
    EXPECT_TRUE(Black(At(px, 75, 75)));
    EXPECT_TRUE(Black(At(px, 125, 75)));
    EXPECT_TRUE(Black(At(px, 125, 25)));
    // 0.75 * 360 is 270 degrees: the sweep goes from the bottom through the left and the top to
    // the right, and leaves only the lower-right quadrant empty.
    image->SetFillAmount(0.75f);
    const auto more = Frame();
    Dump("/tmp/ui_radial.png", more);
    EXPECT_FALSE(Black(At(more, 125, 75))) << "three quarters reach the upper right";
    EXPECT_TRUE(Black(At(more, 125, 25)));
}

TEST_F(GlUiTest, RawImageShowsItsTextureAndAMaterialReplacesTheShaderValues) {
    auto tex = std::make_shared<Texture2D>(2, 1);
    // Each texel is stretched over 50 columns with a hard border at x = 50, so columns 25 and 75
    // are each the middle of one colour.
    tex->filterMode = FilterMode::Point;
    tex->SetPixel(0, 0, {1, 0, 0, 1});
    tex->SetPixel(1, 0, {0, 1, 0, 1});
    tex->Apply();
    RectTransform* canvas = MakeCanvas();
    auto* raw = Place(canvas, "Raw", {0, 0}, {100, 100})->gameObject()->AddComponent<RawImage>();
    raw->texture = std::make_shared<UITexture>(UITexture::Of(tex));
    auto* tinted = Solid(Place(canvas, "Tinted", {100, 0}, {100, 100}), Color::white());
    tinted->material = std::make_shared<Material>("UI/Default");
    // The image's own colour is white, so blue on the screen can come only from the material.
    tinted->material->SetColor({0, 0, 1, 1});
    const auto px = Frame();
    EXPECT_TRUE(Near(At(px, 25, 50), 255, 0, 0));
    EXPECT_TRUE(Near(At(px, 75, 50), 0, 255, 0));
    EXPECT_TRUE(Near(At(px, 150, 50), 0, 0, 255));
}

// Issues its whole window again on every OnGUI call, as immediate-mode drawing requires;
// BeginWindow and EndWindow must stay paired.
class ToolWindow : public Behaviour {
public:
    void OnGUI() override {
        Gui::BeginWindow("Tools", Rect(20, 10, 120, 70));
        Gui::Label("Quarnvane");
        Gui::EndWindow();
    }
};

TEST_F(GlUiTest, DeveloperGuiWindowDrawsOverTheCanvases) {
    RectTransform* canvas = MakeCanvas();
    Solid(Place(canvas, "Backdrop", {0, 0}, {200, 100}), {0, 0, 1, 1});
    ImmediateGui& gui = ImmediateGui::Get();
    // Matches the offscreen frame, so that one GUI unit is one pixel and the window's rectangle
    // can be checked directly.
    gui.SetScreenSize({200, 100});
    // Ownership of the renderer passes to the GUI, which is reached through a static accessor and
    // not held by this test.
    gui.SetRenderer(std::make_unique<GlGuiRenderer>());
    GameObject::Create("Tools")->AddComponent<ToolWindow>();
    const auto px = Frame();
    Dump("/tmp/ui_gui.png", px);
    // GUI pixels run from the top-left: the window covers x 20..140 and screen rows 20..90.
    int covered = 0, outside = 0;
    ForEach(px, [&](int x, int y, Color32 c) {
        // The window's rows 10 to 80 from the top are rows 20 to 90 from the bottom, the direction
        // in which the pixels are read. Both tests stay 2 pixels clear of the border, so its
        // antialiasing counts neither way.
        const bool inWindow = x >= 22 && x < 138 && y >= 22 && y < 88;
        const bool farOutside = x < 18 || x > 142 || y < 18 || y > 92;
        if (inWindow && !Near(c, 0, 0, 255)) ++covered;
        if (farOutside && !Near(c, 0, 0, 255)) ++outside;
    });
    // The inset window has 116 * 66 = 7656 pixels, and more than 6890 of them must differ from the
    // backdrop, which leaves room for some that happen to read as blue.
    EXPECT_GT(covered, 116 * 66 * 9 / 10);
    EXPECT_EQ(outside, 0);
}

TEST_F(GlUiTest, WorldSpaceCanvasIsDrawnThroughTheCameraBehindNearerObjectsOnItsLayersOnly) {
    // The camera looks along +z from 5 m in front of a 4 m x 2 m green canvas at the origin.
    GameObject* eye = GameObject::Create("Camera");
    eye->transform()->SetPosition({0, 0, -5});
    auto* cam = eye->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0, 0, 1, 1};
    RectTransform* canvas = RectTransform::Create("WorldCanvas");
    // This is the bit that is taken out of the camera's culling mask at the end of the test; the
    // two must agree.
    canvas->gameObject()->SetLayer(5);
    canvas->gameObject()->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    canvas->SetSizeDelta({200, 100});
    // 200 and 100 canvas units at 0.02 make the 4 m by 2 m panel.
    canvas->SetLocalScale({0.02f, 0.02f, 0.02f});
    canvas->SetPosition({0, 0, 0});  // placed in the world, not on the screen
    Solid(Place(canvas, "Panel", {0, 0}, {200, 100}), {0, 1, 0, 1});
    // A red cube in front of the canvas's left part and one behind its middle.
    auto cube = [](const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box({0.5f, 0.5f, 0.5f}));
        auto material = std::make_shared<Material>("Unlit/Color");
        material->SetColor({1, 0, 0, 1});
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    };
    cube("Front", {-1, 0, -2});
    cube("Behind", {0, 0, 2});
    // A half-transparent white slab in front of the canvas's right part: sorted with the
    // transparent queue, it is drawn after the farther canvas and tints it.
    GameObject* glass = GameObject::Create("Glass");
    // Being 4 m from the camera and not 5 m, the slab appears 5/4 as far from the centre as a
    // point at the same x on the canvas. That is why it is sampled at column 128.
    glass->transform()->SetPosition({1.2f, 0, -1});
    glass->AddComponent<MeshFilter>()->SetSharedMesh(Primitives::Box({0.6f, 0.6f, 0.05f}));
    auto clear = std::make_shared<Material>("Unlit/Color");
    clear->SetColor({1, 1, 1, 0.5f});
    clear->SetRenderQueue(3000);
    glass->AddComponent<MeshRenderer>()->SetSharedMaterial(clear);

    auto px = Frame();
    Dump("world_canvas.png", px);
    EXPECT_TRUE(Near(At(px, 100, 50), 0, 255, 0)) << "the canvas covers the cube behind it";
    EXPECT_TRUE(Near(At(px, 71, 50), 255, 0, 0)) << "the nearer cube hides the canvas";
    EXPECT_TRUE(Near(At(px, 112, 60), 0, 255, 0));
    // Both faces of the slab blend half white over the green canvas: red and blue reach 3/4.
    EXPECT_TRUE(Near(At(px, 128, 50), 191, 255, 191)) << "the nearer glass over the canvas";
    EXPECT_TRUE(Near(At(px, 100, 80), 0, 0, 255)) << "above the canvas";
    EXPECT_TRUE(Near(At(px, 150, 50), 0, 0, 255)) << "right of the canvas";

    // A camera that does not see the canvas's layer draws none of it, and nothing on the screen.
    cam->cullingMask = LayerMask::All();
    // Clears only bit 5, so the cubes and the slab, which were never put on that layer, are still
    // drawn.
    cam->cullingMask.value &= ~(1 << 5);
    px = Frame();
    int green = 0;
    // Searches the whole frame and not just the canvas's old place, so a canvas wrongly drawn as a
    // screen overlay would be found too.
    ForEach(px, [&](int, int, Color32 c) { green += Near(c, 0, 255, 0); });
    EXPECT_EQ(green, 0);
    EXPECT_TRUE(Near(At(px, 100, 50), 255, 0, 0)) << "the cube behind shows";
}

}  // namespace
