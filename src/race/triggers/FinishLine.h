#pragma once
// The start/finish gate: its banner shows START (LEAVE on a practice track) before the start, the
// lap number while racing, LAST LAP when the local player starts the last lap and FINISH after
// that, with the finish material on the banner.
//
// Scene set-up: put it on the gate's root object, point `finishLine` at the gate object standing
// on the road, `textMesh` at a FinishLineText and, optionally, `bannerRend` at the banner's mesh
// renderer with the two materials. Build the road's colliders first: the gate looks for the road
// under it when it is prepared (on waking when its fields are already set, else before its first
// frame). Nothing here needs a collider: the laps come from the lap-completed channel.
#include <string>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace Engine {
class Transform;
class MeshRenderer;
}  // namespace Engine

namespace Pellucor::Quarnvane {
class RaceProgress;
}

namespace Pellucor::Quarnvane::Game {

class CarController;
class FinishLineText;

class FinishLine : public Engine::Behaviour {
public:
    Engine::Transform* finishLine = nullptr;     // the gate object placed on the ground
    bool useRaycastToFindGround = true;          // lift the gate off the road when created
    Engine::MeshRenderer* bannerRend = nullptr;  // optional
    Engine::MaterialPtr startBannerMat;          // banner before the last lap
    Engine::MaterialPtr finishBannerMat;         // banner for the finish
    FinishLineText* textMesh = nullptr;          // the banner text
    float textSwitchDelay = 3.0f;                // seconds START and LAST LAP stay before the next text
    bool isPracticeTrack = false;                // the first text is the leave text
    int currentLap = 1;                          // lap number shown

    // Sets the banner text (nothing without a text object).
    void SetText(const std::string& text);
    // The banner's current text; empty without a text object.
    std::string Text() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Channel handlers.
    void OnRaceStartCountdown(int count, bool force);
    void OnCarCompletedLap(CarController* car, RaceProgress* progress);

    // How far the gate is lifted along the road's normal, and the ground search below it.
    static constexpr float groundOffset = 0.05f;
    static constexpr float groundRayStartHeight = 1.0f;
    static constexpr float groundRayLength = 3.0f;

private:
    void Prepare();
    void PlaceOnGround();
    Engine::Routine FirstLapRoutine();
    Engine::Routine LastLapRoutine();
    Engine::RoutineHandle textRoutine_;
    SubscriptionList subscriptions_;
    bool prepared_ = false;
};

}  // namespace Pellucor::Quarnvane::Game
