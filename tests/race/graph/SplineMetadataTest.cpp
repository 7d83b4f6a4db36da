#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "race/track/SplineResetZone.h"
#include "race/track/TrackAssistMeta.h"

namespace {

using Pellucor::Quarnvane::SplineResetZone;
using Pellucor::Quarnvane::ThrottleLimitMeta;
using Pellucor::Quarnvane::TrackAssistMeta;
using Zone = SplineResetZone::Zone;

TEST(SplineResetZoneTest, ZonesOfPositionsBesideAndBelowTheRoad) {
    const SplineResetZone zone = SplineResetZone::Default();
    struct Case {
        float x, y;
        Zone expected;
    };
    // A 10 m road: the edge is 5 m out, limited beyond 9 m, instant beyond 19 m.
    for (const Case& c :
         {Case{0, -5.0f, Zone::ALLOWED}, Case{0, -5.01f, Zone::LIMITED_Y},
          Case{30.0f, -6.0f, Zone::LIMITED_Y}, Case{9.0f, 0, Zone::ALLOWED}, Case{9.5f, 0, Zone::LIMITED},
          Case{19.0f, 0, Zone::LIMITED}, Case{19.5f, 0, Zone::INSTANT}, Case{-9.0f, 0, Zone::ALLOWED},
          Case{-9.5f, 0, Zone::LIMITED}, Case{-19.5f, 0, Zone::INSTANT}})
        EXPECT_EQ(zone.Evaluate(c.x, c.y, 10.0f), c.expected) << c.x << ", " << c.y;
}

TEST(SplineResetZoneTest, ValidationAndBlending) {
    SplineResetZone zone{-1.0f, -3.0f, 2.0f, 1.0f};
    zone.ValidateValues();
    EXPECT_EQ(zone.allowedRight, 0.0f);
    EXPECT_EQ(zone.instantRight, 0.0f);
    EXPECT_EQ(zone.allowedLeft, 2.0f);
    EXPECT_EQ(zone.instantLeft, 2.0f);

    const SplineResetZone from = SplineResetZone::Default();
    const SplineResetZone to{8.0f, 20.0f, 0.0f, 10.0f};
    const SplineResetZone half = from.Lerp(to, 0.5f);
    EXPECT_FLOAT_EQ(half.allowedRight, 6.0f);
    EXPECT_FLOAT_EQ(half.instantLeft, 12.0f);
    EXPECT_FLOAT_EQ(from.Lerp(to, 2.0f).instantRight, 20.0f) << "clamped above";
    EXPECT_FLOAT_EQ(from.Lerp(to, -1.0f).instantRight, 14.0f) << "clamped below";
}

TEST(TrackAssistMetaTest, ValuesBlendTowardsTheNextPointAndTheLastPointKeepsItsOwn) {
    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>()};
    auto* a = Engine::GameObject::Create("Point0")->AddComponent<TrackAssistMeta>();
    auto* b = Engine::GameObject::Create("Point1")->AddComponent<TrackAssistMeta>();
    a->TrackWidth = 10.0f;
    a->Heading = 0.0f;
    b->TrackWidth = 20.0f;
    b->CenterOffset = -1.0f;
    b->Heading = 30.0f;
    b->splineResetZone.allowedRight = 8.0f;

    auto quarter = a->Interpolate(b, 0.25f);
    EXPECT_FLOAT_EQ(quarter.TrackWidth, 12.5f);
    EXPECT_FLOAT_EQ(quarter.CenterOffset, -0.25f);
    EXPECT_FLOAT_EQ(quarter.Heading, 7.5f);
    EXPECT_FLOAT_EQ(quarter.splineResetZone.allowedRight, 5.0f);
    EXPECT_FLOAT_EQ(a->Interpolate(b, 3.0f).TrackWidth, 20.0f) << "clamped";
    EXPECT_FLOAT_EQ(b->Interpolate(nullptr, 0.7f).Heading, 30.0f) << "no next point";

    auto* throttle = Engine::GameObject::Create("Point0")->AddComponent<ThrottleLimitMeta>();
    auto* nextThrottle = Engine::GameObject::Create("Point1")->AddComponent<ThrottleLimitMeta>();
    nextThrottle->Limit = 0.5f;
    EXPECT_FLOAT_EQ(throttle->Interpolate(nextThrottle, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(throttle->Interpolate(nullptr, 0.5f), 1.0f);
}

}  // namespace
