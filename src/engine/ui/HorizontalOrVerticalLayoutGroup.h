#pragma once
// Lays children out in a row or a column. Along the row, children get sizes between their min and
// preferred sizes as space allows, and share what is left by their flexible sizes. Across it they
// fill the space (force expand or flexible) or keep their preferred size, placed by the alignment.
// Without size control children keep their sizes and are only placed.
#include "engine/ui/LayoutGroup.h"

namespace Engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childScaleWidth = false;
    bool childScaleHeight = false;
    bool reverseArrangement = false;

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void ChildSizes(RectTransform* child, int axis, bool control, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;
};

}  // namespace Engine
