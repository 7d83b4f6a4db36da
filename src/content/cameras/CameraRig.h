#pragma once
// The main camera rig of the persistent "Managers" object, built from the designer's rig file
// (data/cameras/CameraRig.json): the rig object with its six rig cameras and the driving shake,
// its child with the engine camera and the camera shaker, the audio listener, the camera manager,
// and the motion blur in the render pipeline.
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "presentation/cameras/CameraAngle.h"
#include "presentation/cameras/GarageCam.h"

namespace Engine {
class GameObject;
}

namespace Pellucor::Quarnvane {
class CameraManager;
}

namespace Pellucor::Quarnvane::Content {

struct CameraRigDescription {
    struct Orbit {
        Engine::Vector3 lookAtOffset{};
        float radius = 5, height = 5, orbitSpeed = 1, fieldOfView = 60;
        template <class V>
        void Fields(V& v) {
            v("lookAtOffset", lookAtOffset);
            v("radius", radius);
            v("height", height);
            v("orbitSpeed", orbitSpeed);
            v("fieldOfView", fieldOfView);
        }
    };
    struct Waiting {
        Cameras::AngleValues lookingForOpponentAngle, fadeInAngle;
        float delayBetweenFirstAndSecondPan = 0.5f;
        float panToFollowCamDuration = 1.2f;
        template <class V>
        void Fields(V& v) {
            v("lookingForOpponentAngle", lookingForOpponentAngle);
            v("fadeInAngle", fadeInAngle);
            v("delayBetweenFirstAndSecondPan", delayBetweenFirstAndSecondPan);
            v("panToFollowCamDuration", panToFollowCamDuration);
        }
    };
    struct Garage {
        GarageCam::CameraAngle defaultAngle;
        std::vector<GarageCam::CameraAngle> overrideAngles;
        template <class V>
        void Fields(V& v) {
            v("defaultAngle", defaultAngle);
            v("overrideAngles", overrideAngles);
        }
    };
    struct Shake {
        float maxMagnitude = 0.6f, maxRoughness = 6, lerpMagnitude = 3;
        float fullSpeed = 40;  // m/s at which both speed curves reach 1
        template <class V>
        void Fields(V& v) {
            v("maxMagnitude", maxMagnitude);
            v("maxRoughness", maxRoughness);
            v("lerpMagnitude", lerpMagnitude);
            v("fullSpeed", fullSpeed);
        }
    };
    struct Blur {
        float minSpeed = 25, maxSpeed = 0, blurDist = 0.02f;
        bool useCameraMotion = false;
        template <class V>
        void Fields(V& v) {
            v("minSpeed", minSpeed);
            v("maxSpeed", maxSpeed);
            v("blurDist", blurDist);
            v("useCameraMotion", useCameraMotion);
        }
    };

    float nearClip = 0.3f, farClip = 1500;
    std::vector<std::string> layersToHideWhileLoading;
    bool introLerpBetweenAngles = false;
    Orbit orbit, podium;
    Waiting waiting;
    Garage garage;
    Shake shake;
    Blur blur;

    template <class V>
    void Fields(V& v) {
        v("nearClip", nearClip);
        v("farClip", farClip);
        v("layersToHideWhileLoading", layersToHideWhileLoading);
        v("introLerpBetweenAngles", introLerpBetweenAngles);
        v("orbit", orbit);
        v("podium", podium);
        v("waiting", waiting);
        v("garage", garage);
        v("shake", shake);
        v("blur", blur);
    }
};

// Reads the rig file; false with the reason when it cannot be read or does not fit.
bool LoadCameraRig(const std::string& path, CameraRigDescription& out, std::string& error);

// Builds the rig under `managers` and returns its camera manager.
CameraManager* BuildCameraRig(Engine::GameObject& managers, const CameraRigDescription& rig);

}  // namespace Pellucor::Quarnvane::Content
