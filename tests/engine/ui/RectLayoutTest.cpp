#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UITestSupport.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/CanvasUpdateSystem.h"

using namespace Engine;
using UITest::ExpectNear;
using UITest::UIFixture;

namespace {

using RectLayoutTest = UIFixture;

TEST_F(RectLayoutTest, CanvasCoversTheScreenAndChildrenFollowAnchorsAndPivot) {
    EXPECT_EQ(root->rect(), Rect(-500, -250, 1000, 500));
    auto corners = root->worldCorners();
    ExpectNear({corners[0].x, corners[0].y}, {0, 0});
    ExpectNear({corners[2].x, corners[2].y}, {1000, 500});

    // Anchored to the top-right corner, pivot at its own top-right, 20 px in from both edges.
    RectTransform* badge = RectTransform::Create("Badge", root);
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    badge->SetSizeDelta({100, 40});
    badge->SetAnchoredPosition({-20, -20});
    EXPECT_EQ(badge->rect(), Rect(-100, -40, 100, 40));
    corners = badge->worldCorners();
    ExpectNear({corners[0].x, corners[0].y}, {880, 440});
    ExpectNear({corners[2].x, corners[2].y}, {980, 480});
    EXPECT_EQ(badge->offsetMin(), (Vector2{-120, -60}));
    EXPECT_EQ(badge->offsetMax(), (Vector2{-20, -20}));

    // A panel stretched over the canvas with 10 px margins keeps them when the screen changes.
    RectTransform* panel = RectTransform::Create("Panel", root);
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsetMin({10, 10});
    panel->SetOffsetMax({-10, -10});
    EXPECT_EQ(panel->rect().size(), (Vector2{980, 480}));
    Screen::SetResolution(800, 600);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(panel->rect().size(), (Vector2{780, 580}));
    corners = panel->worldCorners();
    ExpectNear({corners[0].x, corners[0].y}, {10, 10});
    corners = badge->worldCorners();
    ExpectNear({corners[2].x, corners[2].y}, {780, 580});  // corner-anchored children move with the corner
}

TEST_F(RectLayoutTest, TransformMovesAndRectSettersAgree) {
    RectTransform* box = Box("Box", {0, 0}, {50, 50});
    box->SetPosition({600, 300, 0});  // screen pixels in an overlay canvas
    ExpectNear(box->anchoredPosition(), {100, 50});
    box->SetPivot({0, 0});  // the anchored position stays, the rectangle moves
    ExpectNear(box->anchoredPosition(), {100, 50});
    EXPECT_EQ(box->rect(), Rect(0, 0, 50, 50));

    box->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Bottom, 30, 80);
    box->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 60);
    auto c = box->worldCorners();
    ExpectNear({c[0].x, c[0].y}, {935, 30});
    ExpectNear({c[2].x, c[2].y}, {995, 110});

    box->SetAnchors({0, 0}, {0.5f, 1});
    box->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_FLOAT_EQ(box->rect().width, 300);
    EXPECT_FLOAT_EQ(box->sizeDelta().x, -200);

    // Non-finite values are refused.
    box->SetSizeDelta({NAN, 1});
    box->SetAnchoredPosition({INFINITY, 0});
    EXPECT_TRUE(std::isfinite(box->rect().width));
    EXPECT_TRUE(std::isfinite(box->anchoredPosition().x));
}

TEST_F(RectLayoutTest, CanvasScalerModes) {
    struct Case {
        const char* what;
        int w, h;
        float dpi;
        CanvasScaler::ScaleMode mode;
        CanvasScaler::ScreenMatchMode match;
        float matchWeight;
        float expected;
    };
    using M = CanvasScaler::ScaleMode;
    using S = CanvasScaler::ScreenMatchMode;
    const Case cases[] = {
        {"constant", 1000, 500, 96, M::ConstantPixelSize, S::MatchWidthOrHeight, 0, 2.0f},
        {"match width", 2400, 1080, 96, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0, 1.25f},
        {"match height", 2400, 1080, 96, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 1, 1.0f},
        {"match halfway", 3840, 1080, 96, M::ScaleWithScreenSize, S::MatchWidthOrHeight, 0.5f,
         std::sqrt(2.0f)},
        {"expand", 2400, 1080, 96, M::ScaleWithScreenSize, S::Expand, 0, 1.0f},
        {"shrink", 2400, 1080, 96, M::ScaleWithScreenSize, S::Shrink, 0, 1.25f},
        {"physical", 1000, 500, 144, M::ConstantPhysicalSize, S::Expand, 0, 2.0f},  // 144 dpi / 72 pt
        {"physical unknown dpi", 1000, 500, 0, M::ConstantPhysicalSize, S::Expand, 0, 96.0f / 72.0f},
    };
    auto* scaler = root->gameObject()->AddComponent<CanvasScaler>();
    scaler->scaleFactor = 2.0f;
    scaler->referenceResolution = {1920, 1080};
    for (const Case& c : cases) {
        Screen::SetResolution(c.w, c.h);
        Screen::SetDpi(c.dpi);
        scaler->uiScaleMode = c.mode;
        scaler->screenMatchMode = c.match;
        scaler->matchWidthOrHeight = c.matchWeight;
        Frame();
        EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f) << c.what;
        // The canvas rectangle is the screen in canvas units, and still covers the screen.
        EXPECT_NEAR(root->rect().width, static_cast<float>(c.w) / c.expected, 1e-2f) << c.what;
        auto corners = root->worldCorners();
        EXPECT_NEAR(corners[2].x, static_cast<float>(c.w), 1e-2f) << c.what;
    }
}

// A game scaler replacing one step, as a safe-area scaler does.
class FixedScaler : public CanvasScaler {
protected:
    void HandleScaleWithScreenSize() override { SetScaleFactor(3.0f); }
};

TEST_F(RectLayoutTest, DerivedScalerReplacesTheScreenSizeStep) {
    auto* scaler = root->gameObject()->AddComponent<FixedScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 3.0f);
    EXPECT_FLOAT_EQ(root->localScale().x, 3.0f);
}

}  // namespace

// The frame lays out the canvases the system keeps, never searching the scene: the list must name
// exactly the canvases a scene-wide search finds, in the same order, however they come and go.
TEST_F(RectLayoutTest, CanvasListMatchesTheSceneSearchAsCanvasesComeAndGo) {
    auto listed = [&] { return rt.GetSystem<CanvasUpdateSystem>().canvases(); };
    auto expectAgree = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_EQ(listed(), FindObjectsOfType<Canvas>());
    };
    RectTransform* popup = RectTransform::Create("Popup");
    auto* popupCanvas = popup->gameObject()->AddComponent<Canvas>();
    RectTransform* hud = RectTransform::Create("Hud");
    auto* hudCanvas = hud->gameObject()->AddComponent<Canvas>();
    auto* nested = Box("Nested", {0, 0}, {10, 10})->gameObject()->AddComponent<Canvas>();
    expectAgree("created");
    EXPECT_EQ(listed().size(), 4u);

    // Enabled again later, a canvas takes its creation place, not the end of the list.
    canvas->SetEnabled(false);
    expectAgree("disabled");
    canvas->SetEnabled(true);
    expectAgree("enabled again");
    EXPECT_EQ(listed().front(), canvas);

    popup->gameObject()->SetActive(false);
    root->gameObject()->SetActive(false);  // takes the nested canvas along
    expectAgree("objects deactivated");
    EXPECT_EQ(listed(), std::vector<Canvas*>{hudCanvas});
    root->gameObject()->SetActive(true);
    popup->gameObject()->SetActive(true);
    expectAgree("objects activated");

    Destroy(nested);
    Destroy(popupCanvas->gameObject());
    Frame();
    expectAgree("destroyed");
    EXPECT_EQ(listed(), (std::vector<Canvas*>{canvas, hudCanvas}));

    // The list is what gets laid out: a canvas switched off keeps the rectangle it had.
    hudCanvas->SetEnabled(false);
    Screen::SetResolution(800, 400);
    Frame();
    EXPECT_EQ(root->rect(), Rect(-400, -200, 800, 400));
    EXPECT_EQ(hud->rect(), Rect(-500, -250, 1000, 500));
}
