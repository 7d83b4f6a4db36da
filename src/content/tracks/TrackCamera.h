#pragma once
// The track scene's plain camera: it stands behind the first grid slot and, once the player's car
// is on the grid, stays behind that car at a fixed distance and height, looking over its roof. The
// designed race cameras replace it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Pellucor::Quarnvane {
class PlayerInput;
}

namespace Pellucor::Quarnvane::Content {

class TrackCamera : public Engine::Behaviour {
public:
    float distance = 7.5f;   // behind the car, metres
    float height = 3.0f;     // above the car
    float lookAhead = 4.0f;  // the point looked at, ahead of the car
    float follow = 6.0f;     // how quickly the camera catches up (1/s)

    void LateUpdate() override;

private:
    Engine::Ref<PlayerInput> player_;
    int searchWait_ = 0;
    bool placed_ = false;
};

}  // namespace Pellucor::Quarnvane::Content
