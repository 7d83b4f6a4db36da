/*
 * Turns a car's place on the track into the point its autopilot steers towards. ScanWorld drives
 * the work: it samples the road at, behind and ahead of the car, derives the usable road width
 * from the bend between those samples, collects obstacles near the future point, and then builds
 * the chase position from the lane choice and sideways corrections. The car and obstacle lists are
 * shared by the lane choice, the obstacle search and the push between cars, so a car counts there
 * only between its spawn and despawn calls. The chosen lane and its timer live on the car itself.
 */
#include "race/ai/AiWorldSensor.h"

#include <algorithm>
#include <cmath>

#include "core/logging/Log.h"
#include "core/variables/FloatVariable.h"
#include "core/variables/VectorVariable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Physics.h"
#include "race/car/CarController.h"
#include "race/flow/RaceProgress.h"
#include "race/graph/SplineComponent.h"
#include "race/loading/TrackSetup.h"
#include "race/loading/TrackSetupVariable.h"

namespace Pellucor::Quarnvane {

using Engine::Mathf;
using Engine::Quaternion;
using Engine::Vector3;

namespace {

// The ground ray starts this high above a sampled spline point and reaches this far down.
constexpr float kGroundRayHeight = 5.0f;
// Measured from the raised start, so the ray ends 5 m below the spline point.
constexpr float kGroundRayLength = 10.0f;
// The car right ahead in the race only changes the lane choice while it is this close (25 m).
constexpr float kLaneOpponentSqrDistance = 625.0f;
// Other cars nearer than 8 m push the chase position sideways.
constexpr float kPushSqrDistance = 64.0f;

// A car without runtime values counts as standing still, which lets callers skip the null checks.
Vector3 CarVelocity(const Game::CarController& car) {
    const VehicleRuntimeValues* values = car.runtimeValues;
    const VectorVariable* velocity = values ? values->Velocity.get() : nullptr;
    return velocity ? velocity->value : Vector3();
}

// A speed of 0 makes every look-ahead distance 0, so the samples fall on the road point nearest to
// the car.
float CarSpeed(const Game::CarController& car) {
    const VehicleRuntimeValues* values = car.runtimeValues;
    const FloatVariable* speed = values ? values->Speed.get() : nullptr;
    return speed ? speed->value : 0.0f;
}

// 1 for the leader, and for a car whose place is not known yet.
int RacePosition(const Game::CarController& car) {
    return car.raceProgress ? car.raceProgress->racePosition : 1;
}

bool IsActive(const Game::CarController& car) {
    return car.gameObject() && car.gameObject()->activeInHierarchy();
}

// The road band at the future point: its right and left edges within the driver's leeway.
void BandEdges(const AI::AIPredictionData& pd, Vector3& right, Vector3& left) {
    const AI::AIPredictionPoint& p = pd.futurePoint;
    const Vector3 roadRight = p.orientation * Vector3::right();
    // With a leeway of 0.8 and 5 m of road on the right, the right edge of the band lies 4 m from
    // the spline.
    right = p.position + roadRight * (pd.positionLeeway * p.widthRight);
    left = p.position - roadRight * (pd.positionLeeway * p.widthLeft);
}

}  // namespace

// Only the lists are emptied; obstacle components added to cars stay on them and are found again
// at the next spawn.
void AiWorldSensor::Reset() {
    carList.clear();
    carObstacles.clear();
}

void AiWorldSensor::OnCarSpawned(Game::CarController* car) {
    if (!car) return;
    // A second spawn call for the same car changes nothing, so the car is never listed twice.
    if (std::find(carList.begin(), carList.end(), car) != carList.end()) return;
    AI::AIObstacle* obstacle = car->GetComponent<AI::AIObstacle>();
    // An obstacle component already on the car keeps its own size and velocity variable; only a
    // newly added one is set up here.
    if (!obstacle) {
        obstacle = car->gameObject()->AddComponent<AI::AIObstacle>();
        obstacle->fSize = kCarObstacleSize;
        if (car->runtimeValues) obstacle->ConnectVelocityVar(car->runtimeValues->Velocity.get());
    }
    if (std::find(carObstacles.begin(), carObstacles.end(), obstacle) == carObstacles.end())
        carObstacles.emplace_back(obstacle);
    carList.emplace_back(car);
}

// Takes the car out of both lists, looking its obstacle up through the component. A null or
// unlisted car is ignored.
void AiWorldSensor::OnCarDespawned(Game::CarController* car) {
    if (!car) return;
    auto it = std::find(carList.begin(), carList.end(), car);
    if (it == carList.end()) return;
    if (AI::AIObstacle* obstacle = car->GetComponent<AI::AIObstacle>()) {
        auto o = std::find(carObstacles.begin(), carObstacles.end(), obstacle);
        if (o != carObstacles.end()) carObstacles.erase(o);
    }
    carList.erase(it);
}

// The order of the steps matters: the leeway compares the current and future points, the obstacle
// search needs the future position, and the chase position needs all of these results. Without a
// car or a spline, pd keeps its earlier contents.
void AiWorldSensor::ScanWorld(AI::AIPredictionData& pd, Game::CarController* samplerCar,
                              const AiSpline* sectionSpline, float lookBackTime, float lookAheadTime) {
    if (!samplerCar || !sectionSpline) return;
    SamplePosition(pd.truePoint, samplerCar, sectionSpline, 0.0f);
    SamplePosition(pd.futurePoint, samplerCar, sectionSpline, lookAheadTime);
    // Only a negative time looks back. Otherwise the current point is a copy of the true point,
    // and positionOffset() becomes zero.
    if (lookBackTime < 0.0f && !Mathf::Approximately(lookBackTime, 0.0f))
        SamplePosition(pd.currentPoint, samplerCar, sectionSpline, lookBackTime);
    else
        pd.currentPoint = pd.truePoint;
    CalculatePositionLeeway(pd);
    pd.obstacles.clear();
    SampleObstacles(samplerCar, pd.futurePoint.position, kSearcherSize, lookAheadTime, pd.obstacles);
    CalculateFinalChasePosition(pd, samplerCar, lookAheadTime);
}

// Adds to the given list without clearing it, then sorts the whole list nearest first. The
// avoidance step relies on that order, because it looks only at the front entry.
void AiWorldSensor::SampleObstacles(Game::CarController* car, Vector3 samplePosition, float fSize,
                                    float fPredictionTime, std::vector<ObstacleEntry>& obstacles) const {
    if (!car) return;
    const bool searcherActive = IsActive(*car);
    const float ownSqrSpeed = CarVelocity(*car).sqrMagnitude();
    auto consider = [&](AI::AIObstacle* obstacle) {
        // An inactive searcher finds nothing, and the obstacle on the searcher's own object is
        // skipped so that a car never dodges itself.
        if (!obstacle || !searcherActive || obstacle->gameObject() == car->gameObject()) return;
        // Obstacles faster than the searcher get away by themselves.
        if (obstacle->velocityVar && obstacle->Velocity().sqrMagnitude() > ownSqrSpeed) return;
        float sqrDistance = 0.0f;
        if (obstacle->IsWithinDetectionRange(samplePosition, fSize, fPredictionTime, sqrDistance))
            obstacles.push_back({sqrDistance, obstacle});
    };
    // Without a published track setup only the other cars are considered.
    if (const Game::TrackSetup* setup = Game::TrackSetup::Published())
        for (AI::AIObstacle* obstacle : setup->AIObstacles) consider(obstacle);
    for (const auto& obstacle : carObstacles) consider(obstacle.get());
    std::sort(obstacles.begin(), obstacles.end());
}

void AiWorldSensor::SamplePosition(AI::AIPredictionPoint& point, Game::CarController* samplerCar,
                                   const AiSpline* sectionSpline, float predictionTime) const {
    if (!samplerCar || !sectionSpline) return;
    const AiSpline& spline = *sectionSpline;
    const Vector3 carPosition = samplerCar->transform()->position();
    // After the first sample only the segments around the previous one are searched.
    const float nearest =
        point.splineSegmentIndex < 0
            ? AiSplineOps::NearestTF(spline, carPosition)
            : AiSplineOps::NearestTFOnSegments(spline, carPosition, point.splineSegmentIndex - 1,
                                               point.splineSegmentIndex + 4);
    // At 30 m/s a time of 0.5 s gives 15 m ahead; a negative time gives a point behind the car.
    const float ahead = CarSpeed(*samplerCar) * predictionTime;
    const float tf = AiSplineOps::TFAtDistance(spline, AiSplineOps::DistanceAtTF(spline, nearest) + ahead);
    const AiSplineOps::Place place = AiSplineOps::Locate(spline, tf);
    point.splineTF = tf;
    // This is the segment of the shifted point, not of the car, and it centres the next search
    // window. When the car lies outside that window, NearestTFOnSegments searches the whole
    // spline.
    point.splineSegmentIndex = place.segment;
    point.position = AiSplineOps::Point(spline, place);
    point.orientation = AiSplineOps::Orientation(spline, place);

    const Vector3 up = point.orientation * Vector3::up();
    Engine::RaycastHit hit;
    // The ray runs along the spline's own up direction, so it also meets the surface of a banked
    // road.
    if (Engine::Physics::Raycast(point.position + up * kGroundRayHeight, -up, hit, kGroundRayLength,
                                 samplerCar->groundMask)) {
        const Engine::Collider* collider = hit.collider.get();
        point.friction = collider && collider->sharedMaterial ? collider->sharedMaterial->dynamicFriction
                                                              : Engine::PhysicMaterial().dynamicFriction;
        point.position = hit.point;
        // Keeps the spline's direction of travel but tilts the frame to the ground, so that
        // sideways offsets follow the surface.
        point.orientation = Quaternion::LookRotation(point.orientation * Vector3::forward(), hit.normal);
    } else {
        point.friction = 1.0f;
    }

    const TrackAssistData data = AiSplineOps::AssistData(spline, place);
    const float width = std::max(0.0f, data.TrackWidth);
    // CenterOffset shares the width between the two sides: a width of 10 with an offset of 0.2
    // gives 6 m right and 4 m left. The clamp keeps both sides from going negative when the offset
    // is outside -1 to 1.
    point.widthRight = Mathf::Clamp(width * (data.CenterOffset + 1.0f) * 0.5f, 0.0f, width);
    point.widthLeft = width - point.widthRight;
    point.heading = data.Heading;
}

// The sharper the bend between the two points, the less of the road is used. Equal directions give
// 0.05 + 0.75 = 0.8, a dot product of 0.5 gives 0.2375, and a right angle or more gives 0.05.
void AiWorldSensor::CalculatePositionLeeway(AI::AIPredictionData& pd) const {
    const Vector3 now = pd.currentPoint.orientation * Vector3::forward();
    const Vector3 then = pd.futurePoint.orientation * Vector3::forward();
    const float d = Mathf::Clamp01(Vector3::Dot(now, then));
    pd.positionLeeway = 0.05f + 0.75f * d * d;
}

void AiWorldSensor::CalculatePreferredRaceLane(Game::CarController* car, AI::AIPredictionData& pd) const {
    // The timer holds the time of the next choice; until then the car keeps its lane.
    if (!car || car->raceLaneRefreshTimer > TimeSinceLevelLoad()) return;
    // In the air the next choice is put off: with the usual 2 s added below, the timer moves on by
    // 7 s in all.
    if (!car->isGrounded) car->raceLaneRefreshTimer += 5.0f;

    float lane = Engine::Random::Range(0.25f, 0.75f);
    float interval = 2.0f;
    const int position = RacePosition(*car);
    if (position >= 2) {
        const Game::CarController* ahead = nullptr;
        // The leader's place is also given to cars whose place is unknown, so the first listed car
        // with the wanted place is taken.
        for (const auto& other : carList)
            if (other && RacePosition(*other) == position - 1) {
                ahead = other.get();
                break;
            }
        if (ahead && (ahead->transform()->position() - car->transform()->position()).sqrMagnitude() <
                         kLaneOpponentSqrDistance) {
            Vector3 right, left;
            BandEdges(pd, right, left);
            const float g = EvaluateOpponentsRaceLane(ahead, right, left);
            // A g of 0.8 draws a lane from 0 to 0.3, and a g of 0.3 draws one from 0.5 to 0.8.
            // Since g is not limited to 0..1, the result is clamped before it is stored.
            lane = g >= 0.5f ? Engine::Random::Range(0.0f, g - 0.5f) : Engine::Random::Range(0.5f, g + 0.5f);
            // Close behind another car the lane is chosen again sooner, because that car's
            // position keeps changing.
            interval = 0.5f;
        }
    }
    car->preferedRaceLane = Mathf::Clamp01(lane);
    car->raceLaneRefreshTimer += interval;
}

void AiWorldSensor::CalculateFinalChasePosition(AI::AIPredictionData& pd, Game::CarController* samplerCar,
                                                float fPredictionTime) const {
    if (!samplerCar) return;
    // Must come before the band edges are computed: a car in the air gets the full road width
    // instead of the share allowed by the bend.
    if (!samplerCar->isGrounded) pd.positionLeeway = 1.0f;
    CalculatePreferredRaceLane(samplerCar, pd);
    Vector3 right, left;
    BandEdges(pd, right, left);
    // Lane 0 is the right edge of the band and lane 1 the left edge.
    pd.chasePosition = right + (left - right) * Mathf::Clamp01(samplerCar->preferedRaceLane);
    CalculateObjectAvoidance(pd, samplerCar, fPredictionTime);
}

// Moves the chase position sideways in up to three steps: past the nearest obstacle, away from
// close cars unless isDodging was set, and back from the road's edge. Each step adds to the result
// of the one before.
void AiWorldSensor::CalculateObjectAvoidance(AI::AIPredictionData& pd, Game::CarController* samplerCar,
                                             float predictionTime) const {
    if (!samplerCar) return;
    pd.isDodging = false;
    Vector3 right, left;
    BandEdges(pd, right, left);
    Vector3 across = left - right;
    // Flattened so that the corrections do not lift or lower the chase position.
    across.y = 0.0f;
    // A band without width (no road, or no leeway) still has the road's own left as its direction.
    if (across.sqrMagnitude() < 1e-10f) {
        across = pd.futurePoint.orientation * Vector3::left();
        across.y = 0.0f;
    }
    const Vector3 lateral = across.normalized();

    if (!pd.obstacles.empty() && pd.obstacles.front().obstacle) {
        const AI::AIObstacle& obstacle = *pd.obstacles.front().obstacle;
        const AI::AIPredictionPoint& fp = pd.futurePoint;
        // The offset is the road point minus the obstacle, so a positive x means that the obstacle
        // lies to the left, the same direction as lateral.
        const float x = fp.WorldPosToSplineOffset(obstacle.SamplePosition(predictionTime)).x;
        const float s = obstacle.fSize;
        const float a = x - s;
        const float b = x + s;
        const float c = fp.WorldPosToSplineOffset(pd.chasePosition).x;
        const float roomOne = fp.widthRight - a;
        const float roomTwo = fp.widthLeft + b;
        bool wayOne = roomOne > 1.5f;
        bool wayTwo = roomTwo > 1.5f;
        // When neither side passes the limit the larger value wins; if both are equal, neither is
        // chosen and the shift stays 0.
        if (!wayOne && !wayTwo) {
            wayOne = roomOne > roomTwo;
            wayTwo = roomTwo > roomOne;
        }
        // Each shift puts the chase position 2 m beyond one side of the obstacle. With a = 0, b =
        // 2 and c = 0 the shifts are -2 and 4; if both ways are open, the smaller move of 2 m to
        // the right is taken.
        const float shiftOne = a - c - 2.0f;
        const float shiftTwo = b - c + 2.0f;
        float shift = 0.0f;
        if (wayOne && wayTwo)
            shift = std::fabs(shiftOne) < std::fabs(shiftTwo) ? shiftOne : shiftTwo;
        else if (wayOne)
            shift = shiftOne;
        else if (wayTwo)
            shift = shiftTwo;
        pd.chasePosition += lateral * shift;
        pd.isDodging = shift > 0.001f;
    }

    const Vector3 carPosition = samplerCar->transform()->position();
    // The offset moves the car back along the road by the look-back distance, so the steps below
    // judge its position with that delay.
    const Vector3 ownPosition = carPosition + pd.positionOffset();
    if (!pd.isDodging) {
        const Quaternion inverseRotation = Quaternion::Inverse(samplerCar->transform()->rotation());
        float sum = 0.0f;
        for (const auto& entry : carList) {
            const Game::CarController* other = entry.get();
            if (!other || other == samplerCar || !IsActive(*other)) continue;
            const Vector3 r = ownPosition - other->transform()->position();
            if (r.sqrMagnitude() >= kPushSqrDistance) continue;
            // Measured in the car's own frame: positive when this car is to the right of the other
            // one.
            const float x = (inverseRotation * r).x;
            const float push =
                5.0f * (2.0f * Mathf::Clamp01((Mathf::Clamp(x, -8.0f, 8.0f) + 8.0f) / 16.0f) - 1.0f);
            // An x of 4 gives a push of 2.5, and subtracting it moves the chase position 2.5 m
            // right, away from the other car. A car straight ahead gives 0.
            sum -= push;
        }
        pd.chasePosition += lateral * sum;
    }

    // Back towards the middle when the car is about to leave its road.
    const AI::AIPredictionPoint& cp = pd.currentPoint;
    const float half = (cp.widthLeft + cp.widthRight) * 0.5f;
    // Without road width there is no edge to keep away from, and dividing by half would fail.
    if (half > 0.0f) {
        const Vector3 roadRight = cp.orientation * Vector3::right();
        // The spline need not run down the middle: with 4 m left and 6 m right, the centre is 1 m
        // to its right.
        const Vector3 centre = cp.position + roadRight * ((cp.widthRight - cp.widthLeft) * 0.5f);
        const Vector3 p = ownPosition + CarVelocity(*samplerCar) * (predictionTime * 0.5f);
        // n is -1 at the left edge, 0 in the middle and 1 at the right edge, judged at the place
        // the car reaches in half the prediction time.
        float n = Vector3::Dot(roadRight, (p - centre) / half);
        float k = 0.0f;
        if (n < -1.2f) {
            k = (-1.2f + 0.7f) * 3.3f;
        } else {
            n = std::min(n, 1.2f);
            if (n > 0.7f)
                k = (n - 0.7f) * 3.3f;
            else if (n < -0.7f)
                k = (n + 0.7f) * 3.3f;
        }
        // Inside ±0.7 nothing is added. At n = 0.9, k is 0.2 * 3.3 = 0.66 and the chase position
        // moves 3.96 m left; from 1.2 outwards the move stays at 9.9 m.
        pd.chasePosition += lateral * (k * 6.0f);
    }
}

float AiWorldSensor::EvaluateOpponentsRaceLane(const Game::CarController* opponent, Vector3 trackRight,
                                               Vector3 trackLeft) const {
    if (!opponent) return 0.0f;
    const Vector3 segment = trackRight - trackLeft;
    const float sqrLength = segment.sqrMagnitude();
    // A band without width has no direction to project onto and would divide by zero.
    if (sqrLength <= 0.0f) return 0.0f;
    // Projects the opponent onto the line across the band: 0 at the left edge, 1 at the right,
    // beyond that range outside the band. Its distance along the road does not count.
    return Vector3::Dot(opponent->transform()->position() - trackLeft, segment) / sqrLength;
}

float AiWorldSensor::GetSplineDistanceBetweenPoints(Vector3 pointA, Vector3 pointB,
                                                    const AiSpline* spline) const {
    if (!spline) {
        Log::Warning("AiWorldSensor: no spline to measure a distance along");
        return 0.0f;
    }
    const float a = AiSplineOps::NearestTF(*spline, pointA);
    const float b = AiSplineOps::NearestTF(*spline, pointB);
    return AiSplineOps::DistanceAtTF(*spline, std::fabs(a - b));
}

// Fills the span with evenly spaced spline points, the first beside the car and the last
// predictionDistance further on: 5 entries over 40 m lie 10 m apart. A single entry gets the point
// beside the car. Without a car or spline the entries keep their old values.
void AiWorldSensor::SamplePositionsAheadOfCar(std::span<Vector3> positionsVector,
                                              const Game::CarController* samplerCar, const AiSpline* spline,
                                              float predictionDistance) const {
    if (positionsVector.empty()) return;
    if (!samplerCar || !spline) {
        Log::Warning("AiWorldSensor: no car or spline to sample ahead of");
        return;
    }
    const float start = AiSplineOps::DistanceAtTF(
        *spline, AiSplineOps::NearestTF(*spline, samplerCar->transform()->position()));
    const std::size_t n = positionsVector.size();
    const float step = n > 1 ? predictionDistance / static_cast<float>(n - 1) : 0.0f;
    for (std::size_t i = 0; i < n; ++i)
        positionsVector[i] = AiSplineOps::Point(
            *spline, AiSplineOps::TFAtDistance(*spline, start + step * static_cast<float>(i)));
}

// The clock that raceLaneRefreshTimer is compared with: the engine time as it stands, with nothing
// subtracted here.
double AiWorldSensor::TimeSinceLevelLoad() {
    return Engine::Time::time();
}

}  // namespace Pellucor::Quarnvane
