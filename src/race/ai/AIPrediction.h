#pragma once
// One computer driver's view of the road: sampled points on its guide spline, the obstacles near
// the look-ahead point and the target point it steers towards.
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Pellucor::Quarnvane::AI {

class AIObstacle;

struct ObstacleEntry {
    float squareDistanceToCar = 0.0f;
    AIObstacle* obstacle = nullptr;

    // Nearest first.
    bool operator<(const ObstacleEntry& other) const {
        return squareDistanceToCar < other.squareDistanceToCar;
    }
};

// One sampled place on a guide spline.
struct AIPredictionPoint {
    Engine::Vector3 position;        // on the ground below the spline point, or the spline point itself
    Engine::Quaternion orientation;  // forward along the spline, up along the ground normal
    float heading = 0.0f;            // degrees: the road's heading hint
    float friction = 0.0f;           // dynamic friction of the ground; 1 without ground
    float widthLeft = 0.0f;          // metres of road left of the spline
    float widthRight = 0.0f;         // metres of road right of the spline
    float splineTF = 0.0f;
    int splineSegmentIndex = -1;  // -1 until sampled; later searches look only near it

    void Reset() { *this = AIPredictionPoint(); }
    // The point's offset from v in the road frame (x right, y up, z forward).
    Engine::Vector3 WorldPosToSplineOffset(Engine::Vector3 v) const {
        return Engine::Quaternion::Inverse(orientation) * (position - v);
    }
};

struct AIPredictionData {
    AIPredictionPoint currentPoint;        // "now": the true point, or a point sampled behind the car
    AIPredictionPoint futurePoint;         // at the look-ahead time
    AIPredictionPoint truePoint;           // the road point nearest to the car
    std::vector<ObstacleEntry> obstacles;  // near the future point, nearest first
    bool isDodging = false;
    float positionLeeway = 0.0f;  // share of the road width the driver may use
    float personalSpaceOffset = 0.0f;
    Engine::Vector3 chasePosition;  // the point the autopilot steers towards

    Engine::Vector3 positionOffset() const { return currentPoint.position - truePoint.position; }

    void Reset() {
        obstacles.clear();
        if (obstacles.capacity() < 4) obstacles.reserve(4);
        positionLeeway = 0.0f;
        isDodging = false;
        chasePosition = Engine::Vector3();
        currentPoint.Reset();
        futurePoint.Reset();
        truePoint.Reset();
    }
};

}  // namespace Pellucor::Quarnvane::AI
