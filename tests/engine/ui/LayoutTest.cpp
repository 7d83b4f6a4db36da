/*
 * Builds small UI trees, runs a layout pass and checks the rectangles that horizontal, vertical
 * and grid groups give their children. Child adds the elements to be arranged, and FromTopLeft
 * reads the results back with y pointing down, so the expected numbers read like padding and
 * spacing sums. A change to a group or its size is followed by a new pass before rectangles are
 * read: two tests force the rebuild, while the vertical one lets a frame do it.
 */
#include <gtest/gtest.h>

#include "UITestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"

using namespace Engine;
using UITest::UIFixture;

namespace {

class LayoutTest : public UIFixture {
protected:
    // The child's rectangle relative to the parent's top-left corner: x from the left, y down from the top.
    static Rect FromTopLeft(RectTransform* child) {
        RectTransform* parent = child->parentRect();
        // Corner 0 is bottom-left, 1 top-left and 2 top-right, in world space where y points up;
        // hence the swapped subtraction for y.
        auto c = child->worldCorners();
        auto p = parent->worldCorners();
        return Rect(c[1].x - p[1].x, p[1].y - c[1].y, c[2].x - c[1].x, c[1].y - c[0].y);
    }
    RectTransform* Child(RectTransform* parent, const std::string& name, float prefW = -1, float flexW = -1,
                         float minW = -1) {
        RectTransform* c = RectTransform::Create(name, parent);
        c->SetSizeDelta({40, 30});
        // A negative value means "not set". With all three unset there is no LayoutElement, and
        // the child has only its 40 x 30 rectangle.
        if (prefW >= 0 || flexW >= 0 || minW >= 0) {
            auto* e = c->gameObject()->AddComponent<LayoutElement>();
            e->preferredWidthValue = prefW;
            e->flexibleWidthValue = flexW;
            e->minWidthValue = minW;
            e->preferredHeightValue = 30;
        }
        return c;
    }
};

TEST_F(LayoutTest, HorizontalGroupSizesAndPlacesChildren) {
    RectTransform* row = Box("Row", {0, 0}, {500, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->padding = {10, 10, 5, 5};
    group->spacing = 20;
    group->childControlWidth = true;
    group->childControlHeight = true;
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    RectTransform* a = Child(row, "A", 100);
    RectTransform* b = Child(row, "B", 50, 1);  // takes the spare width
    RectTransform* c = Child(row, "C", 80);
    // An inactive child and an ignoring one must take neither width nor spacing; either would
    // shift C and raise the preferred width above 290.
    Child(row, "Hidden", 100)->gameObject()->SetActive(false);
    auto* ignored = Child(row, "Ignored", 100)->gameObject()->GetComponent<LayoutElement>();
    ignored->ignore = true;

    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // 500 - 20 padding - 40 spacing = 440; preferred 230, so B grows by 210.
    EXPECT_EQ(FromTopLeft(a), Rect(10, 5, 100, 30));
    // B starts at 10 + 100 + 20 = 130 and is 50 + 210 = 260 wide, which puts C at 130 + 260 + 20 =
    // 410.
    EXPECT_EQ(FromTopLeft(b), Rect(130, 5, 260, 30));
    EXPECT_EQ(FromTopLeft(c), Rect(410, 5, 80, 30));
    EXPECT_FLOAT_EQ(group->preferredWidth(), 290.0f);

    // Too little room: everyone shrinks from preferred towards min alike.
    row->SetSizeDelta({200, 100});
    // Now 200 - 20 - 40 = 140 units remain for a preferred total of 230.
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_LT(FromTopLeft(a).width, 100.0f);
    EXPECT_NEAR(FromTopLeft(c).xMax(), 190.0f, 1e-3f) << "fills the row exactly";

    // Without size control and with centred alignment, children keep their sizes and are centred.
    row->SetSizeDelta({500, 100});
    // The earlier passes wrote their own widths into the children, so the sizes are reset before
    // control is turned off.
    for (RectTransform* r : {a, b, c}) r->SetSizeDelta({40, 30});
    group->childControlWidth = group->childControlHeight = false;
    group->childAlignment = TextAnchor::MiddleCenter;
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_EQ(FromTopLeft(a), Rect(170, 35, 40, 30)) << "3 × 40 + 2 × 20 = 160 wide, centred in 10..490";
    EXPECT_EQ(FromTopLeft(c), Rect(290, 35, 40, 30));
}

TEST_F(LayoutTest, VerticalGroupWithFitterGrowsToItsContent) {
    RectTransform* list = Box("List", {0, 0}, {300, 10});
    // With the pivot on the top edge, added height extends the list downwards.
    list->SetPivot({0.5f, 1.0f});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->padding = {0, 0, 20, 20};
    group->childControlHeight = true;
    group->childControlWidth = true;
    group->childForceExpandHeight = false;
    auto* fitter = list->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) Child(list, "Row" + std::to_string(i), 100);

    Frame();  // layout runs with the canvases every frame
    EXPECT_FLOAT_EQ(list->rect().height, 20 + 4 * 30 + 3 * 10 + 20);
    // Row2 lies below the top padding and two rows with their gaps: 20 + 2 * (30 + 10) = 100. It
    // is 300 wide despite preferring 100, as width expansion was not turned off.
    EXPECT_EQ(FromTopLeft(dynamic_cast<RectTransform*>(list->GetChild(2))), Rect(0, 100, 300, 30));
}

TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
    RectTransform* grid = Box("Grid", {0, 0}, {350, 300});
    auto* g = grid->gameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child(grid, "Cell" + std::to_string(i)));
    // Three cells need 3 * 100 + 2 * 10 = 320 units and a fourth would need 430, so the fourth
    // cell wraps to y = 50 + 5.
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // Three columns fit in 350.
    EXPECT_EQ(FromTopLeft(cells[0]), Rect(0, 0, 100, 50));
    EXPECT_EQ(FromTopLeft(cells[2]), Rect(220, 0, 100, 50));
    EXPECT_EQ(FromTopLeft(cells[3]), Rect(0, 55, 100, 50));

    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 2;
    g->startCorner = GridLayoutGroup::Corner::UpperRight;
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // Filling from the right puts the first cell in the second column, at 100 + 10 = 110. The
    // 210-wide block itself stays at the grid's left edge.
    EXPECT_EQ(FromTopLeft(cells[0]), Rect(110, 0, 100, 50));
    EXPECT_EQ(FromTopLeft(cells[1]), Rect(0, 0, 100, 50));
    EXPECT_EQ(FromTopLeft(cells[4]), Rect(110, 110, 100, 50));
    // Five cells in two columns make three rows: 3 * 50 + 2 * 5 = 160.
    EXPECT_FLOAT_EQ(g->preferredHeight(), 160.0f);
}

}  // namespace
