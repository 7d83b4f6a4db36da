#pragma once
// The settings component of a track (or garage) scene, filled in by the track designer. One sits on
// a root object of every playable scene; the track manager finds it when the scene has loaded and
// publishes it through the shared track-setup variable, from which every race component reads it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "enums/GameEnums.h"
#include "race/graph/TrackNavigation.h"

namespace Engine {
class Transform;
class Collider;
class GameObject;
class Material;
class Asset;
class AnimatorController;
}  // namespace Engine

namespace Pellucor::Quarnvane::AI {
class AIObstacle;
}

namespace Pellucor::Quarnvane::Game {

class TrackSetup : public Engine::Behaviour {
public:
    // Key of equality; each scene's setup needs a name of its own.
    std::string Name;
    // The track graph, guides, joker lap and section settings.
    TrackNavigation* Navigation = nullptr;
    // Gives the setup a navigation record of its own (owned by the setup) and points Navigation at
    // it; scene builders use it.
    TrackNavigation* CreateNavigation();
    // Grid slots in order.
    std::vector<Engine::Transform*> StartPositions;
    // Volumes where a car is not put back on the track.
    std::vector<Engine::Collider*> NoSpawnZones;
    // Static obstacles the AI world sensor samples.
    std::vector<AI::AIObstacle*> AIObstacles;
    // The object holding the road splines.
    Engine::GameObject* roadNetwork = nullptr;
    // Camera positions of the race intro.
    std::vector<Engine::Transform*> introCameraAngles;
    // Length of the race intro in seconds.
    float introDuration = 4.0f;
    // The intro plays from timeLine instead of the camera angles.
    bool useTimeline = false;
    const Engine::Asset* timeLine = nullptr;
    std::shared_ptr<const Engine::AnimatorController> animatorController;
    // Designer data; nothing reads it.
    const Engine::Material* backupMaterial = nullptr;
    // Rotation of the sky for this scene, in degrees.
    float skyRotationAngle = 0.0f;
    // Laps of a race here; overwritten with the track definition's laps when a race starts.
    int LapCount = 4;
    // The scene is the garage: no race cars, no car sound, no minimap.
    bool isGarageScene = false;
    // The mode of the race about to run; overwritten when a race starts.
    GameMode gameMode = GameMode::Racing;

    // Refreshes the environment lighting from the active sky, if the scene has one.
    void UpdateSkybox();
    // Times UpdateSkybox has run; the lighting refresh has no other visible trace headless.
    int skyboxRefreshCount = 0;

    // False for none or a destroyed setup; true for the same component; otherwise equal names.
    // The setup published in the shared track-setup variable, or null (no track loaded).
    static TrackSetup* Published();

    bool Equals(const TrackSetup* other) const;
    // The same for any engine object; objects of other types are never equal.
    bool Equals(const Engine::Object* other) const;
    // Wrapping sum of the object's name hash, the navigation's hash, the identities of the start
    // position and no-spawn arrays, and the lap count.
    std::int32_t GetHashCode() const;

private:
    std::unique_ptr<TrackNavigation> ownNavigation_;
};

}  // namespace Pellucor::Quarnvane::Game
