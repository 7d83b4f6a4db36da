// The progress bar's fill rules: label, fraction of the background's width and the full image.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/widgets/ProgressBar.h"

namespace Pellucor::Quarnvane::UI {
namespace {

TEST(ProgressBar, FillsFromTheStartTowardsTheTargetOrTheMaximum) {
    Engine::Runtime rt;
    auto* back = Engine::RectTransform::Create("Back");
    back->SetSizeDelta({203, 20});  // 200 units of fill
    auto* fillRect = Engine::RectTransform::Create("Fill", back);
    auto* full = Engine::RectTransform::Create("Full", back);
    auto* text = Engine::RectTransform::Create("Label", back);
    auto* bar = back->gameObject()->AddComponent<ProgressBar>();
    bar->background = back->gameObject()->AddComponent<Engine::Image>();
    bar->fill = fillRect->gameObject()->AddComponent<Engine::Image>();
    bar->filledImage = full->gameObject()->AddComponent<Engine::Image>();
    bar->label = text->gameObject()->AddComponent<Engine::Text>();
    struct Case {
        int start, target;
        float current;
        int max;
        const char* label;
        float width;
        bool full;
    };
    const Case cases[] = {
        {0, 10, 5.9f, 10, "5/10", 118, false},  // the label truncates, the fill does not
        {0, 10, 12, 10, "12/10", 200, true},    // clamped, full
        {5, 99, 10, 15, "10/15", 100, false},   // a maximum replaces the target
        {0, 8, 4, 0, "4", 100, false},          // no maximum: the target, label alone
        {7, 7, 7, 0, "7", 0, true},             // start at the target: empty but full
        {10, 20, 5, 0, "5", 0, false},          // below the start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        bar->SetFill(c.start, c.target, c.current, c.max);
        EXPECT_EQ(bar->label->text(), c.label);
        EXPECT_NEAR(fillRect->rect().width, c.width, 0.01f);
        EXPECT_EQ(full->gameObject()->activeSelf(), c.full);
    }
}

}  // namespace
}  // namespace Pellucor::Quarnvane::UI
