#pragma once
// Keeps one car on the road of the section it is in: remembers the last place where the car was
// properly on the road and puts it back there when it stays off the road, upside down or too slow
// for a while (at once when it is far off), pulls it back towards the road at the edges, and raises
// the wrong-way warning for the player. The respawn itself is the car controller's: this component
// raises the reposition channel with a place, a rotation and a teleport penalty.
#include <limits>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/serialization/Enum.h"
#include "race/ai/AiSpline.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/TrackAssistMeta.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane {

class RuntimeCarPhysicsSettings;
class RaceProgress;

class CarAssist : public Engine::Behaviour {
public:
    enum class AssistMode { Nothing = 0, TrackAssist = 2, AutoReset = 4, Everything = 6 };

    // Developer switches shared by all cars; each skips the step of its name.
    struct DebugSettingsData {
        bool earlyReturn = false;
        bool disableSearch = false;
        bool disableDistanceCheck = false;
        bool disableGetOrientation = false;
        bool disableTutorialResetCheck = false;
        bool disableTrackAssist = false;
        bool disableGetNearestPoint = false;
        bool disableGetInterpolatedMetadata = false;
    };
    static DebugSettingsData DebugSettings;

    static constexpr float RESET_TIME = 3.0f;
    // How far a respawn point moves out of a no-spawn volume per try, and how many tries it gets
    // before the car goes back to its last valid place instead.
    static constexpr float kNoSpawnStep = 10.0f;
    static constexpr int kMaxNoSpawnSteps = 100;
    // A jump along the road this long or longer is not taken as a valid place (a cut across).
    static constexpr float kMaxValidJump = 100.0f;
    // Within this distance of an open section road's end a car counts as past it.
    static constexpr float kSectionEndMargin = 0.5f;

    AssistMode CurrentAssistMode = AssistMode::AutoReset;
    bool useWrongWayWarning = false;
    Engine::Vector3 currentTrackPosition;
    Game::CarController* car = nullptr;
    float resetTimer = std::numeric_limits<float>::max();
    float currentTF = 0.0f;
    float lastTF = 0.0f;
    bool raceStarted = false;
    bool sectionsDisabled = false;
    bool wrongWay = false;
    float wrongWayTimer = 0.0f;
    bool enableResetZonesDebugDrawing = false;
    bool enableDebugDrawing = false;
    Engine::Ref<AiSpline> previousAssistSpline;  // the section spline of the previous physics step
    TrackAssistData assistData{0.0f, 0.0f, 0.0f, {}};
    Engine::Vector3 position;
    Engine::Quaternion rotation;
    Engine::Quaternion orientation;

    bool HasMode(AssistMode mode) const {
        return (static_cast<int>(CurrentAssistMode) & static_cast<int>(mode)) != 0;
    }
    // The section spline of the car's current section; none while it is in no section.
    AiSpline* currentAssistSpline() const;
    RuntimeCarPhysicsSettings* runtimeCarPhysicsSettings() const;

    void OnRaceStarted();
    void TriggerManualRespawn() { resetTimer = -1.0f; }
    void TutorialResetCheck(float tf);
    void SendResetCarPositionEvent();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    template <class V>
    void Fields(V& v) {
        v("CurrentAssistMode", CurrentAssistMode);
        v("useWrongWayWarning", useWrongWayWarning);
        v("enableResetZonesDebugDrawing", enableResetZonesDebugDrawing);
        v("enableDebugDrawing", enableDebugDrawing);
    }

private:
    void PhysicsStep(float dt);
    // The zone of a car at tf on its section's open road, eased to the mildest zone it has on a
    // follow-up road once it is past the road's end.
    SplineResetZone::Zone ZoneBeyondSectionEnd(const AiSpline& spline, float tf, Engine::Vector3 position,
                                               SplineResetZone::Zone zone) const;
    void Respawn(const AiSpline& spline);
    // Moves lastTF forward out of the no-spawn volumes, within the bound.
    void LeaveNoSpawnZones(const AiSpline& spline, float validTF);
    void OnPositionCar(Game::CarController* placed, Engine::Vector3, Engine::Quaternion);
    void OnCarFinished(Game::CarController* finished, RaceProgress*);
    void OnDisableSectionsChanged();
    void SetWrongWayWarning(bool value);

    bool hasRespawnPlace_ = false;
    bool subscribed_ = false;
};

ENGINE_ENUM(CarAssist::AssistMode, Nothing, TrackAssist, AutoReset, Everything)

}  // namespace Pellucor::Quarnvane
