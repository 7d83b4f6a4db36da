/*
 * Lays children out in a column by passing each layout step to the shared base code, with axis 0
 * for horizontal and 1 for vertical.
 */
#pragma once
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace Engine {

// Children stacked top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override {
        LayoutGroup::CalculateLayoutInputHorizontal();
        // The second argument stays true on both axes; only the first selects the axis.
        CalcAlongAxis(0, true);
    }
    void CalculateLayoutInputVertical() override {
        LayoutGroup::CalculateLayoutInputVertical();
        CalcAlongAxis(1, true);
    }
    void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
    void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace Engine
