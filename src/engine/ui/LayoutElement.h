#pragma once
// Overrides the layout sizes of its object (values below 0 leave them to the other elements), or
// takes the object out of its parent's layout.
#include "engine/core/Component.h"
#include "engine/ui/LayoutInterfaces.h"

namespace Engine {

class LayoutElement : public Behaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    bool ignore = false;
    float minWidthValue = -1.0f, minHeightValue = -1.0f;
    float preferredWidthValue = -1.0f, preferredHeightValue = -1.0f;
    float flexibleWidthValue = -1.0f, flexibleHeightValue = -1.0f;
    int priority = 1;

    float minWidth() const override { return minWidthValue; }
    float preferredWidth() const override { return preferredWidthValue; }
    float flexibleWidth() const override { return flexibleWidthValue; }
    float minHeight() const override { return minHeightValue; }
    float preferredHeight() const override { return preferredHeightValue; }
    float flexibleHeight() const override { return flexibleHeightValue; }
    int layoutPriority() const override { return priority; }
    bool ignoreLayout() const override { return ignore; }
};

}  // namespace Engine
