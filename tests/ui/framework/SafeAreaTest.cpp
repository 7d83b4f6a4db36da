// The safe-area scaler's margins on a notched phone (both orientations) and a desktop window.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "ui/framework/layout/SafeArea.h"

namespace Pellucor::Quarnvane::UI {
namespace {

TEST(SafeArea, MarginsForANotchedPhoneAndADesktopWindow) {
    Engine::Runtime rt;
    struct Case {
        const char* what;
        int width, height;
        bool notch;
        Engine::Rect safe;
        float scale;
        int left, right, bottom, top;
    };
    const Case cases[] = {
        // Portrait: the notch at the top, the home bar at the bottom; the width already fits.
        {"phone portrait", 1080, 2340, true, {0, 63, 1080, 2145}, 1.0f, 0, 0, 63, 132},
        // Landscape: the notch on the left only; the right side loses as much.
        {"phone landscape", 2340, 1080, true, {132, 0, 2208, 1080}, 0.5625f, 235, 235, 0, 0},
        {"desktop window", 1280, 720, false, {}, 0.375f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Screen::SetResolution(c.width, c.height);
        if (c.notch)
            Engine::Screen::SetSafeArea(c.safe);
        else
            Engine::Screen::ClearSafeArea();
        auto* root = Engine::RectTransform::Create("Canvas");
        auto* canvas = root->gameObject()->AddComponent<Engine::Canvas>();
        auto* scaler = root->gameObject()->AddComponent<SafeAreaCanvasScaler>();
        scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->screenMatchMode = Engine::CanvasScaler::ScreenMatchMode::Expand;
        scaler->referenceResolution = {1080, 1920};
        auto* panel = Engine::RectTransform::Create("Safe", root);
        panel->SetAnchors({0, 0}, {1, 1});
        panel->gameObject()->AddComponent<SafeArea>()->screenCanvasScaler = scaler;
        rt.RunFrames(2);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        EXPECT_EQ(scaler->leftMargin, c.left);
        EXPECT_EQ(scaler->rightMargin, c.right);
        EXPECT_EQ(scaler->bottomMargin, c.bottom);
        EXPECT_EQ(scaler->topMargin, c.top);
        EXPECT_EQ(panel->offsetMin().x, static_cast<float>(c.left));
        EXPECT_EQ(panel->offsetMax().y, static_cast<float>(-c.top));
        Engine::Destroy(root->gameObject());
    }
    Engine::Screen::ClearSafeArea();
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
