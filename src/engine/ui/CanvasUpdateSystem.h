#pragma once
// Lays out the canvases once per frame before rendering. Canvases create it on first use and
// register with it while they are enabled, so the frame never searches the scene for them.
#include <vector>

#include "engine/core/EngineSystem.h"

namespace Engine {

class Canvas;

class CanvasUpdateSystem : public EngineSystem {
public:
    int order() const override { return -50; }
    void OnRender() override;

    // Enabled canvases in the order a scene-wide search finds them: by creation of their objects,
    // then of the canvases on one object.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

private:
    friend class Canvas;
    std::vector<Canvas*> canvases_;
    std::vector<Canvas*> snapshot_;  // reused by Canvas::ForceUpdateCanvases
};

}  // namespace Engine
