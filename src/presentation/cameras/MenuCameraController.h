#pragma once
// The menu scene's camera: announces itself so that the camera manager stacks it over the main
// camera, and keeps scene fog out of the menu's own drawing.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Camera;
}

namespace Pellucor::Quarnvane {

class MenuCameraController : public Engine::Behaviour {
public:
    bool disableFog = true;
    bool defaultFogState() const { return defaultFogState_; }

    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Ref<Engine::Camera> menuCamera_;
    bool defaultFogState_ = false;
    std::uint64_t begin_ = 0, end_ = 0;
    // The scene manager's change list keeps its handlers; this flag tells ours to stop.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Pellucor::Quarnvane
