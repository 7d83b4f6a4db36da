#pragma once
// Lays out the canvases once per frame before rendering. Canvases create it on first use.
#include "engine/core/EngineSystem.h"

namespace Engine {

class CanvasUpdateSystem : public EngineSystem {
public:
    int order() const override { return -50; }
    void OnRender() override;
};

}  // namespace Engine
