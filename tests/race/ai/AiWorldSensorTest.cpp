/*
 * Checks how the sensor turns a car's pose and speed into a view of the road, its obstacles and a
 * lane to aim for. The tests place switched-off cars by hand and call the sensor directly, so no
 * frame runs between calls and results rest on the pose and velocity set just before. Tests that
 * scan publish a track setup first; obstacles come from its list and from the cars announced with
 * OnCarSpawned. The avoidance fixture goes round the scan: it fills the prediction data itself and
 * runs the avoidance step alone.
 */
#include <array>
#include <cmath>

#include "AiTestWorld.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicMaterial.h"
#include "race/ai/AiWorldSensor.h"
#include "race/flow/RaceProgress.h"

namespace AiTests {
namespace {

using AI::AIObstacle;
using AI::AIPredictionData;
using AI::AIPredictionPoint;

class AiWorldSensorTest : public AiWorld {
protected:
    AiWorldSensor sensor;
};

TEST_F(AiWorldSensorTest, SamplesAheadOfTheCarAndMeasuresAlongTheSpline) {
    SplineComponent* road = MakeStraight(200.0f);
    Game::CarController* car = MakeTestCar({2.0f, 0.5f, 10.0f});

    std::array<Vector3, 5> ahead{};
    // The 40 m are split into 5 - 1 = 4 steps of 10 m, so the samples lie at z = 10 to 50. The car
    // stands 2 m beside the road, yet the samples must lie on the spline.
    sensor.SamplePositionsAheadOfCar(ahead, car, road, 40.0f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(ahead[i].x, 0.0f, 1e-3f) << i;
        EXPECT_NEAR(ahead[i].z, 10.0f + 10.0f * i, 0.05f)
            << "evenly spread from the car's nearest point, " << i;
    }
    std::array<Vector3, 1> one{Vector3{9, 9, 9}};
    sensor.SamplePositionsAheadOfCar(one, car, road, 40.0f);
    EXPECT_NEAR(one[0].z, 10.0f, 0.05f) << "a single sample is the nearest point, no division by zero";
    sensor.SamplePositionsAheadOfCar(std::span<Vector3>(), car, road, 40.0f);  // nothing to fill

    EXPECT_NEAR(sensor.GetSplineDistanceBetweenPoints({3, 0, 20}, {-4, 0, 75}, road), 55.0f, 0.05f);
    EXPECT_NEAR(sensor.GetSplineDistanceBetweenPoints({-4, 0, 75}, {3, 0, 20}, road), 55.0f, 0.05f)
        << "never negative";

    // On a loop the samples run on over the seam.
    SplineComponent* loop = MakeCircle(50.0f, 32);
    const float length = loop->Length();
    Game::CarController* looping = MakeTestCar(loop->Interpolate(0.95f));
    std::array<Vector3, 3> overSeam{};
    // Two samples lie half the distance apart, 0.05 of the loop: from 0.95 they fall on 1.0, which
    // wraps to 0, and on 1.05, which wraps to 0.05.
    sensor.SamplePositionsAheadOfCar(overSeam, looping, loop, 0.1f * length);
    auto loopGap = [&](Vector3 p, float tf) {
        // The difference of two spline fractions, taken the short way round: a point at 0.99 is
        // 0.01 from 0, not 0.99.
        const float d = std::fabs(loop->GetNearestPointTF(p) - tf);
        return std::min(d, 1.0f - d);
    };
    EXPECT_LT(loopGap(overSeam[1], 0.0f), 0.01f);
    EXPECT_LT(loopGap(overSeam[2], 0.05f), 0.01f);
}

TEST_F(AiWorldSensorTest, SampledPointsStandOnTheGroundWithTheRoadWidthsOfTheSpline) {
    auto material = std::make_shared<Engine::PhysicMaterial>("dirt");
    material->dynamicFriction = 0.45f;
    MakeGround()->sharedMaterial = material;
    // The spline floats 1 m above the ground; 70 % of its 10 m road lies right of it.
    SplineComponent* road = MakeSpline({{0, 1, 0}, {0, 1, 100}, {0, 1, 200}}, false, 10.0f, 0.4f, 12.0f);
    Game::CarController* car = MakeTestCar({0, 0.5f, 20.0f});
    SetVelocity(car, {0, 0, 10});

    AIPredictionPoint point;
    // 10 m/s for 0.8 s is 8 m beyond the car's z = 20. The half width of 5 m is split by the
    // centre offset: 5 x (1 + 0.4) = 7 m to the right and 5 x (1 - 0.4) = 3 m to the left.
    sensor.SamplePosition(point, car, road, 0.8f);
    EXPECT_NEAR(point.position.z, 28.0f, 0.05f) << "speed x time further along";
    EXPECT_NEAR(point.position.y, 0.0f, 0.01f) << "dropped onto the ground";
    EXPECT_NEAR(point.friction, 0.45f, 1e-5f);
    EXPECT_NEAR(point.widthRight, 7.0f, 1e-4f);
    EXPECT_NEAR(point.widthLeft, 3.0f, 1e-4f);
    EXPECT_FLOAT_EQ(point.heading, 12.0f);
    EXPECT_EQ(point.splineSegmentIndex, 0);

    sensor.SamplePosition(point, car, road, -1.0f);
    EXPECT_NEAR(point.position.z, 10.0f, 0.05f) << "negative times look behind";

    // High above the ground the ray finds nothing: the spline point itself, friction 1.
    SplineComponent* high = MakeSpline({{500, 30, 0}, {500, 30, 100}}, false);
    // The ground box reaches 1000 m to each side of the origin, so there is ground below x = 500
    // too: it is the height of 30 m that keeps the ray from finding it.
    Game::CarController* flying = MakeTestCar({500, 30, 10});
    AIPredictionPoint air;
    sensor.SamplePosition(air, flying, high, 0.0f);
    EXPECT_NEAR(air.position.y, 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(air.friction, 1.0f);

    // A centre offset beyond the road's edge still gives widths inside the road.
    SplineComponent* skewed = MakeSpline({{0, 1, 0}, {0, 1, 100}}, false, 10.0f, 3.0f);
    // Unlimited, an offset of 3 would give 5 x (1 + 3) = 20 m on the right and -10 m on the left;
    // the widths must stay between 0 and the road's 10 m.
    sensor.SamplePosition(air, car, skewed, 0.0f);
    EXPECT_FLOAT_EQ(air.widthRight, 10.0f);
    EXPECT_FLOAT_EQ(air.widthLeft, 0.0f);
}

TEST_F(AiWorldSensorTest, AScanNarrowsTheUsableRoadBeforeABendAndAimsInsideIt) {
    MakeGround();
    PublishTrackSetup();
    // 100 m straight, then a right-angle turn to the right.
    SplineComponent* road =
        MakeSpline({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {50, 0, 100}, {100, 0, 100}}, false);
    Game::CarController* car = MakeTestCar({0, 0, 5});
    SetVelocity(car, {0, 0, 20});

    AIPredictionData straight;
    straight.Reset();
    // 20 m/s for 0.8 s puts the look-ahead point 16 m beyond z = 5, at 21. The band is 0.8 of the
    // 5 m on each side, so the chase position may lie up to 4 m off the middle; the car's lane
    // decides where, so the test checks just the limit.
    sensor.ScanWorld(straight, car, road, 0.0f, 0.8f);
    EXPECT_NEAR(straight.positionLeeway, 0.8f, 1e-3f) << "a straight road allows 80 % of the width";
    EXPECT_EQ(straight.currentPoint.splineTF, straight.truePoint.splineTF)
        << "no look-back: now is the true point";
    EXPECT_LE(std::fabs(straight.chasePosition.x), 0.8f * 5.0f + 1e-3f) << "inside the usable band";
    EXPECT_NEAR(straight.chasePosition.z, 21.0f, 0.1f);

    Game::CarController* late = MakeTestCar({0, 0, 85});
    SetVelocity(late, {0, 0, 20});
    AIPredictionData bend;
    bend.Reset();
    // In 1.5 s the car covers 30 m from z = 85, which takes the look-ahead point about 15 m past
    // the corner at 100 m. The look-back of -0.2 s puts the current point about 4 m behind the
    // true one.
    sensor.ScanWorld(bend, late, road, -0.2f, 1.5f);
    EXPECT_LT(bend.positionLeeway, 0.3f) << "the look-ahead point lies round the corner";
    EXPECT_LT(bend.currentPoint.splineTF, bend.truePoint.splineTF) << "a negative look-back samples behind";
}

TEST_F(AiWorldSensorTest, RepeatedScansOnADenselyPointedGuideKeepTheirLookAhead) {
    PublishTrackSetup();
    // A point every 2 m: the look-ahead point lies many segments ahead of the car.
    std::vector<Vector3> points;
    for (int i = 0; i <= 100; ++i) points.push_back({0, 0, 2.0f * i});
    SplineComponent* dense = MakeSpline(points, false);
    Game::CarController* car = MakeTestCar({0, 0, 10});
    SetVelocity(car, {0, 0, 20});
    AIPredictionData pd;
    // Reset once, before the loop: the same data then goes through every scan, so a result that
    // crept from one scan to the next would miss the fixed positions, 10 and 10 + 20 x 0.8 = 26.
    // That look-ahead spans 8 segments of 2 m.
    pd.Reset();
    for (int scan = 0; scan < 20; ++scan) {
        sensor.ScanWorld(pd, car, dense, 0.0f, 0.8f);
        ASSERT_NEAR(pd.futurePoint.position.z, 26.0f, 0.05f) << "scan " << scan;
        ASSERT_NEAR(pd.truePoint.position.z, 10.0f, 0.05f) << "scan " << scan;
    }
    // The car moves on: the searches follow it.
    car->transform()->SetPosition({0, 0, 60});
    sensor.ScanWorld(pd, car, dense, 0.0f, 0.8f);
    EXPECT_NEAR(pd.truePoint.position.z, 60.0f, 0.05f);
    EXPECT_NEAR(pd.futurePoint.position.z, 76.0f, 0.05f);
}

TEST_F(AiWorldSensorTest, CarsAreListedOnceAndCarryAnObstacleMarker) {
    Game::CarController* car = MakeTestCar({0, 0, 0});
    sensor.OnCarSpawned(car);
    sensor.OnCarSpawned(car);
    ASSERT_EQ(sensor.carList.size(), 1u);
    ASSERT_EQ(sensor.carObstacles.size(), 1u);
    AIObstacle* marker = car->GetComponent<AIObstacle>();
    ASSERT_NE(marker, nullptr);
    EXPECT_FLOAT_EQ(marker->fSize, 3.5f);
    SetVelocity(car, {0, 0, 4});
    EXPECT_NEAR(marker->SamplePosition(2.0f).z, 8.0f, 1e-4f) << "the marker moves with the car's velocity";

    sensor.OnCarDespawned(MakeTestCar({5, 0, 0}, Quaternion::identity(), "Unlisted"));
    EXPECT_EQ(sensor.carList.size(), 1u) << "despawning an unlisted car changes nothing";
    sensor.OnCarDespawned(car);
    EXPECT_TRUE(sensor.carList.empty());
    EXPECT_TRUE(sensor.carObstacles.empty());
    EXPECT_NE(car->GetComponent<AIObstacle>(), nullptr) << "the car keeps its marker";
}

TEST_F(AiWorldSensorTest, ObstaclesAreSeenNearestFirstUnlessFasterThanTheSearcher) {
    Game::TrackSetup* setup = PublishTrackSetup();
    auto makeObstacle = [&](Vector3 at, float size) {
        auto* o = Engine::GameObject::Create("Rock")->AddComponent<AIObstacle>();
        o->transform()->SetPosition(at);
        o->fSize = size;
        setup->AIObstacles.push_back(o);
        return o;
    };
    // The farther rock goes into the list first, so finding the nearer one in front proves an
    // ordering by distance, not by insertion.
    AIObstacle* far = makeObstacle({0, 0, 53}, 1.0f);   // 3 m: inside 2 + 1.2
    AIObstacle* near = makeObstacle({1, 0, 50}, 1.0f);  // 1 m
    makeObstacle({0, 0, 60}, 1.0f);                     // 10 m: out of range
    setup->AIObstacles.push_back(nullptr);              // empty slots are skipped

    Game::CarController* searcher = MakeTestCar({0, 0, 30});
    Game::CarController* other = MakeTestCar({0, 0, 51}, Quaternion::identity(), "Other");
    sensor.OnCarSpawned(searcher);
    sensor.OnCarSpawned(other);
    SetVelocity(searcher, {0, 0, 10});
    SetVelocity(other, {0, 0, 12});

    std::vector<AiWorldSensor::ObstacleEntry> seen;
    sensor.SampleObstacles(searcher, {0, 0, 50}, 2.0f, 0.0f, seen);
    ASSERT_EQ(seen.size(), 2u) << "the faster car and the searcher's own marker are not obstacles";
    EXPECT_EQ(seen[0].obstacle, near);
    // Measured from the searched point at z = 50, not from the searcher at z = 30: the near rock
    // stands 1 m beside that point.
    EXPECT_FLOAT_EQ(seen[0].squareDistanceToCar, 1.0f);
    EXPECT_EQ(seen[1].obstacle, far);

    SetVelocity(other, {0, 0, 8});
    seen.clear();
    sensor.SampleObstacles(searcher, {0, 0, 50}, 2.0f, 0.0f, seen);
    // The other car and the near rock are now both 1 m from the point, so distance does not settle
    // their order and just the count is checked.
    EXPECT_EQ(seen.size(), 3u) << "a slower car in the way counts";
}

TEST_F(AiWorldSensorTest, LaneChoiceOfTheLeaderOfAFollowerAndOfAnAirborneCar) {
    SplineComponent* road = MakeStraight();
    PublishTrackSetup();
    Engine::Random::InitState(7);
    RaceProgress leadProgress, followProgress;
    leadProgress.racePosition = 1;
    followProgress.racePosition = 2;
    Game::CarController* leader = MakeTestCar({0, 0, 50});
    Game::CarController* follower = MakeTestCar({0, 0, 40}, Quaternion::identity(), "Follower");
    leader->raceProgress = &leadProgress;
    follower->raceProgress = &followProgress;
    sensor.OnCarSpawned(leader);
    sensor.OnCarSpawned(follower);

    AIPredictionData pd;
    pd.Reset();
    sensor.ScanWorld(pd, leader, road, 0.0f, 0.8f);
    EXPECT_GE(leader->preferedRaceLane, 0.25f);
    EXPECT_LE(leader->preferedRaceLane, 0.75f);
    EXPECT_FLOAT_EQ(leader->raceLaneRefreshTimer, 2.0f) << "kept for 2 s";
    const float kept = leader->preferedRaceLane;
    sensor.ScanWorld(pd, leader, road, 0.0f, 0.8f);
    EXPECT_EQ(leader->preferedRaceLane, kept) << "not chosen again before its time";

    // The leader sits on the right of the follower's band: g > 0.5, the follower keeps 0..g - 0.5.
    leader->transform()->SetPosition({3, 0, 50});
    AIPredictionData behind;
    behind.Reset();
    sensor.ScanWorld(behind, follower, road, 0.0f, 0.8f);
    EXPECT_FLOAT_EQ(follower->raceLaneRefreshTimer, 0.5f)
        << "a close car ahead: chosen again 0.5 s later, counted from the timer's own value";
    EXPECT_LE(follower->preferedRaceLane, 0.5f);

    // 30 m behind the car ahead: as if alone.
    Game::CarController* distant = MakeTestCar({0, 0, 20}, Quaternion::identity(), "Distant");
    RaceProgress third;
    // Second place again, so the car ahead is the leader at z = 50, 30 m off. In third place it
    // would be the follower at z = 40.
    third.racePosition = 2;
    distant->raceProgress = &third;
    AIPredictionData pd3;
    pd3.Reset();
    sensor.ScanWorld(pd3, distant, road, 0.0f, 0.8f);
    EXPECT_FLOAT_EQ(distant->raceLaneRefreshTimer, 2.0f);

    Game::CarController* flying = MakeTestCar({0, 0, 100}, Quaternion::identity(), "Flying");
    flying->isGrounded = false;
    AIPredictionData air;
    air.Reset();
    sensor.ScanWorld(air, flying, road, 0.0f, 0.8f);
    EXPECT_FLOAT_EQ(air.positionLeeway, 1.0f) << "airborne: the whole width";
    EXPECT_FLOAT_EQ(flying->raceLaneRefreshTimer, 5.0f + 2.0f) << "the next choice waits 5 s more";
}

// The avoidance on a hand-made view of a straight road along +z, 10 m wide, centred on x = 0.
class AvoidanceTest : public AiWorldSensorTest {
protected:
    void SetUp() override {
        AiWorldSensorTest::SetUp();
        car = MakeTestCar({0, 0, 0});
        for (AIPredictionPoint* p : {&pd.currentPoint, &pd.futurePoint, &pd.truePoint}) {
            p->widthLeft = p->widthRight = 5.0f;
            p->orientation = Quaternion::identity();
        }
        pd.futurePoint.position = {0, 0, 20};
        pd.positionLeeway = 0.8f;
        car->preferedRaceLane = 0.5f;
    }
    // The chase position's x after the avoidance, starting from the middle of the band.
    float ChaseX() {
        // Put back before each call, since the avoidance moves this position in place: otherwise
        // the shifts of successive calls would add up.
        pd.chasePosition = pd.futurePoint.position;
        sensor.CalculateObjectAvoidance(pd, car, 0.0f);
        return pd.chasePosition.x;
    }
    AIPredictionData pd;
    Game::CarController* car = nullptr;
};

TEST_F(AvoidanceTest, AnObstacleOnTheLineMovesTheChasePositionRoundIt) {
    auto* rock = Engine::GameObject::Create("Rock")->AddComponent<AIObstacle>();
    rock->fSize = 1.0f;
    // Right on the line: both ways round are 3 m, and the second one is taken.
    rock->transform()->SetPosition({0, 0, 20});
    pd.obstacles.push_back({0.0f, rock});
    const float tie = ChaseX();
    EXPECT_TRUE(pd.isDodging);
    EXPECT_NEAR(tie, -3.0f, 1e-4f);

    // 2 m left of the line: the short way round is to its right, 3 m clear of its centre.
    rock->transform()->SetPosition({-2, 0, 20});
    // Passing on the right means x = -2 + 3 = 1, a shift of 1 m; on the left it would be -5, a
    // shift of 5 m.
    EXPECT_NEAR(ChaseX(), 1.0f, 1e-3f);

    pd.obstacles.clear();
    EXPECT_NEAR(ChaseX(), 0.0f, 1e-5f);
    EXPECT_FALSE(pd.isDodging);
}

TEST_F(AvoidanceTest, NearbyCarsPushSidewaysAndTheEdgeRecoveryPullsBack) {
    Game::CarController* beside = MakeTestCar({-4, 0, 2}, Quaternion::identity(), "Beside");
    sensor.OnCarSpawned(car);
    sensor.OnCarSpawned(beside);
    // 4 m to the left: pushed 5/8 of that to the right, away from it.
    EXPECT_NEAR(ChaseX(), 2.5f, 1e-4f);

    beside->transform()->SetPosition({0, 0, -3});
    EXPECT_NEAR(ChaseX(), 0.0f, 1e-5f) << "a car exactly in line does not push";
    // Still in the sensor's list, but an inactive car no longer pushes, so the cases below measure
    // the edge recovery alone.
    beside->gameObject()->SetActive(false);

    // The pull starts at |n| = 0.7 and grows by 3.3 x 6 = 19.8 m per unit of n: x = 5 gives n = 1,
    // 0.3 over, so 5.94 m to the left. At x = 6 the excess is 0.5 and the pull reaches its limit
    // of 9.9 m; x = 10 gets no more. The shift is not held to the 4 m band.
    struct Case {
        float carX;  // n = carX / 5
        float expectedShift;
    };
    // Near the edge of its road the car's target moves back towards the middle, by at most 9.9 m.
    for (const Case& c :
         {Case{3.5f, 0.0f}, Case{-3.5f, 0.0f}, Case{5.0f, -(0.3f * 3.3f * 6.0f)}, Case{10.0f, -9.9f},
          Case{6.0f, -9.9f}, Case{-10.0f, 9.9f}, Case{-5.5f, 0.4f * 3.3f * 6.0f}}) {
        car->transform()->SetPosition({c.carX, 0, 0});
        EXPECT_NEAR(ChaseX(), c.expectedShift, 1e-3f) << "car at x = " << c.carX;
    }
}

}  // namespace
}  // namespace AiTests
