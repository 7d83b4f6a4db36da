#pragma once
// The camera of a race's intro: shows the track from the intro angles of its setup, cutting (with
// a slow drift) or gliding between them, and tells the race manager how long the intro lasts. A
// track without angles skips its intro with a warning. Our engine has no timeline player, so a
// setup that asks for a timeline holds the first angle for the intro's length.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/RandomGenerator.h"
#include "engine/math/Vector3.h"

namespace Engine {
class Camera;
}

namespace Pellucor::Quarnvane {

class RaceIntroCamera : public Engine::Behaviour {
public:
    bool lerpBetweenAngles = false;
    float swayScalar = 0.1f;  // drift speed in degrees per second, -1..1

    float duration() const { return duration_; }
    float delay() const { return delay_; }
    int currentIndex() const { return currentTfIndex_; }
    int angleCount() const { return static_cast<int>(positions_.size()); }
    bool skipped() const { return skipped_; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Place(int index);

    Engine::Ref<Engine::Camera> camera_;
    bool useTimeline_ = false;
    bool skipped_ = false;
    std::vector<Engine::Vector3> positions_;
    std::vector<Engine::Quaternion> rotations_;
    Engine::Vector3 swayDirection_{0, 1, 0};
    float delay_ = 0.0f;
    float duration_ = 0.0f;
    float timer_ = 0.0f;
    float timePerTF_ = 0.0f;
    int currentTfIndex_ = 0;
    Engine::RandomGenerator random_{20261227};
};

}  // namespace Pellucor::Quarnvane
