/*
 * Checks how values attached to the points of a spline are found, blended and limited. The first
 * tests call the reset zone and the metadata components directly, with numbers small enough to
 * work out by hand. The later ones attach metadata to chosen points and ask the spline at a
 * parameter, which brings in the search for the carrying points on either side, the share of the
 * way between them and the blend itself. Tests that create game objects construct a runtime first
 * and keep it until they end.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/time/Clock.h"
#include "race/graph/SpeedLimitMeta.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/SplineMetadata.h"
#include "race/graph/SplineResetZone.h"
#include "race/graph/TrackAssistMeta.h"

namespace {

using Pellucor::Quarnvane::GetInterpolatedMetadata;
using Pellucor::Quarnvane::GetTrackAssistData;
using Pellucor::Quarnvane::SpeedLimitMeta;
using Pellucor::Quarnvane::SpeedUnit;
using Pellucor::Quarnvane::SplineComponent;
using Pellucor::Quarnvane::SplineResetZone;
using Pellucor::Quarnvane::ThrottleLimitMeta;
using Pellucor::Quarnvane::TrackAssistMeta;
using Zone = SplineResetZone::Zone;

// Both sideways limits count from the road's edge and belong to the milder zone: 5 + 4 = 9 m is
// still allowed and 5 + 14 = 19 m still limited. Height takes precedence over the side, so a
// position 30 m out and 6 m down is LIMITED_Y, not INSTANT.
TEST(SplineResetZoneTest, ZonesOfPositionsBesideAndBelowTheRoad) {
    const SplineResetZone zone = SplineResetZone::Default();
    struct Case {
        // Sideways offset from the middle of the road, negative to the left, and height relative
        // to it.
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
    // The order is allowed right, instant right, allowed left, instant left. The right side has
    // negative values, and the left has its instant distance inside the allowed one.
    SplineResetZone zone{-1.0f, -3.0f, 2.0f, 1.0f};
    // Negative distances rise to 0, and an instant distance rises to at least the allowed one of
    // its side, so the left 1 becomes 2.
    zone.ValidateValues();
    EXPECT_EQ(zone.allowedRight, 0.0f);
    EXPECT_EQ(zone.instantRight, 0.0f);
    EXPECT_EQ(zone.allowedLeft, 2.0f);
    EXPECT_EQ(zone.instantLeft, 2.0f);

    const SplineResetZone from = SplineResetZone::Default();
    const SplineResetZone to{8.0f, 20.0f, 0.0f, 10.0f};
    // Each distance blends by itself: (4 + 8) / 2 = 6 for allowed right and (14 + 10) / 2 = 12 for
    // instant left.
    const SplineResetZone half = from.Lerp(to, 0.5f);
    EXPECT_FLOAT_EQ(half.allowedRight, 6.0f);
    EXPECT_FLOAT_EQ(half.instantLeft, 12.0f);
    // The share is held between 0 and 1, so a blend never runs past either zone.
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

    // A quarter of the way adds a quarter of each difference: 10 + 2.5 for the width, 0 - 0.25 for
    // the offset, and 4 + 1 for the zone, whose start is the default.
    auto quarter = a->Interpolate(b, 0.25f);
    EXPECT_FLOAT_EQ(quarter.TrackWidth, 12.5f);
    EXPECT_FLOAT_EQ(quarter.CenterOffset, -0.25f);
    EXPECT_FLOAT_EQ(quarter.Heading, 7.5f);
    EXPECT_FLOAT_EQ(quarter.splineResetZone.allowedRight, 5.0f);
    EXPECT_FLOAT_EQ(a->Interpolate(b, 3.0f).TrackWidth, 20.0f) << "clamped";
    // A null next point means there is nothing to blend towards, so the share is ignored.
    EXPECT_FLOAT_EQ(b->Interpolate(nullptr, 0.7f).Heading, 30.0f) << "no next point";

    auto* throttle = Engine::GameObject::Create("Point0")->AddComponent<ThrottleLimitMeta>();
    auto* nextThrottle = Engine::GameObject::Create("Point1")->AddComponent<ThrottleLimitMeta>();
    nextThrottle->Limit = 0.5f;
    // The first limit is left at its default of 1, so halfway to 0.5 is 0.75. Here the blend
    // returns the bare number, not a set of fields.
    EXPECT_FLOAT_EQ(throttle->Interpolate(nextThrottle, 0.5f), 0.75f);
    EXPECT_FLOAT_EQ(throttle->Interpolate(nullptr, 0.5f), 1.0f);
}

// A straight open spline 30 m long with a point every 10 m, for exact distances.
SplineComponent* StraightSpline() {
    auto* spline = Engine::GameObject::Create("Spline")->AddComponent<SplineComponent>();
    spline->SetUp({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}}, false);
    return spline;
}

// Returns the component so that a caller can set further fields on it. The point must exist,
// because AddMetadata gives null for one that does not and the result is used at once.
TrackAssistMeta* Width(SplineComponent* spline, int point, float width) {
    auto* meta = spline->AddMetadata<TrackAssistMeta>(point);
    meta->TrackWidth = width;
    return meta;
}

TEST(SplineMetadataLookupTest, OpenSplineBlendsBetweenCarryingPointsAndHoldsItsEnds) {
    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>()};
    SplineComponent* spline = StraightSpline();
    // An assertion that stops the test, since every parameter below is a distance divided by 30.
    ASSERT_NEAR(spline->Length(), 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(GetTrackAssistData(*spline, 0.5f).TrackWidth, 1.0f) << "no metadata: the default";

    // Point 1 carries nothing: from point 0 the blend runs to point 2.
    Width(spline, 2, 20.0f)->splineResetZone.allowedLeft = 8.0f;
    // At 5 m only point 2, at 20 m, carries a width. Its 20 applies unchanged, with no blend from
    // the default of 1.
    EXPECT_FLOAT_EQ(GetTrackAssistData(*spline, 5.0f / 30.0f).TrackWidth, 20.0f)
        << "before the first: its own";
    // Points 0, 2 and 3 now carry 10, 20 and 40, at 0, 20 and 30 m.
    Width(spline, 0, 10.0f);
    Width(spline, 3, 40.0f)->Heading = 90.0f;
    struct Case {
        float distance, width;
    };
    // At 15 m the blend is 15 / 20 of the way from 10 to 20, so 17.5; at 25 m it is halfway from
    // 20 to 40, so 30. The last two distances lie off the spline and get the value of the nearer
    // end.
    for (const Case& c : {Case{0, 10}, Case{5, 12.5f}, Case{15, 17.5f}, Case{20, 20}, Case{25, 30},
                          Case{30, 40}, Case{45, 40}, Case{-5, 10}}) {
        EXPECT_NEAR(GetTrackAssistData(*spline, c.distance / 30.0f).TrackWidth, c.width, 1e-3f) << c.distance;
    }
    // The reset zone blends with the rest; the last point keeps its own heading.
    EXPECT_NEAR(GetTrackAssistData(*spline, 10.0f / 30.0f).splineResetZone.allowedLeft, 6.0f, 1e-3f);
    EXPECT_FLOAT_EQ(GetTrackAssistData(*spline, 1.0f).Heading, 90.0f);
}

TEST(SplineMetadataLookupTest, ClosedSplineBlendsAcrossItsSeam) {
    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>()};
    auto* spline = Engine::GameObject::Create("Loop")->AddComponent<SplineComponent>();
    spline->SetUp({{0, 0, 0}, {0, 0, 10}, {10, 0, 10}, {10, 0, 0}}, true);
    // Only points 0 and 2 carry metadata, so each blend spans two segments, half of the loop.
    Width(spline, 0, 10.0f)->splineResetZone.instantRight = 14.0f;
    Width(spline, 2, 30.0f)->splineResetZone.instantRight = 22.0f;
    // Four equal segments: a quarter past a carrying point is a quarter of the way to the next one.
    EXPECT_NEAR(GetTrackAssistData(*spline, 0.125f).TrackWidth, 15.0f, 0.01f);
    EXPECT_NEAR(GetTrackAssistData(*spline, 0.625f).TrackWidth, 25.0f, 0.01f);
    // Point 2 sits at 0.5 and the seam at 1, so 0.875 is three quarters of the way from 30 back to
    // 10, which is 15. The zone goes from 22 to 14 by the same share and gives 16.
    EXPECT_NEAR(GetTrackAssistData(*spline, 0.875f).TrackWidth, 15.0f, 0.01f) << "from point 2 over the seam";
    EXPECT_NEAR(GetTrackAssistData(*spline, 0.875f).splineResetZone.instantRight, 16.0f, 0.01f);
    EXPECT_NEAR(GetTrackAssistData(*spline, 1.125f).TrackWidth, 15.0f, 0.01f) << "parameters wrap";
}

// A point's metadata is the first live one of its components, whatever else the point holds: an
// inactive point still has its metadata, a destroyed one is gone once the frame ends.
TEST(SplineMetadataLookupTest, PointMetadataIsTheFirstLiveComponentOfItsType) {
    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>()};
    auto* spline = Engine::GameObject::Create("Road")->AddComponent<SplineComponent>();
    spline->SetUp({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}}, false);
    TrackAssistMeta* live = spline->AddMetadata<TrackAssistMeta>(0);
    // Added straight to the point's object. The lookup goes by type, so it must not hide the
    // metadata already there.
    spline->GetOrCreateControlPoint(0)->AddComponent<SpeedLimitMeta>();
    EXPECT_EQ(spline->GetMetadata<TrackAssistMeta>(0), live);
    EXPECT_NE(spline->GetMetadata<SpeedLimitMeta>(0), nullptr) << "a second type on the same point";

    Engine::GameObject* inactive = spline->GetOrCreateControlPoint(1);
    TrackAssistMeta* hidden = inactive->AddComponent<TrackAssistMeta>();
    inactive->SetActive(false);
    EXPECT_EQ(spline->GetMetadata<TrackAssistMeta>(1), hidden);

    Engine::GameObject* doubled = spline->GetOrCreateControlPoint(2);
    // AddMetadata would hand back the existing component, so the pair is made with AddComponent.
    TrackAssistMeta* first = doubled->AddComponent<TrackAssistMeta>();
    TrackAssistMeta* second = doubled->AddComponent<TrackAssistMeta>();
    EXPECT_EQ(spline->GetMetadata<TrackAssistMeta>(2), first);
    Engine::Destroy(first);
    EXPECT_EQ(spline->GetMetadata<TrackAssistMeta>(2), first) << "until the frame ends";
    // Destroy only takes effect at the end of the frame; stepping one lets the lookup move on to
    // the second component.
    runtime.StepFrame();
    EXPECT_EQ(spline->GetMetadata<TrackAssistMeta>(2), second);
    // This one goes at once, without a frame in between.
    Engine::DestroyImmediate(second);
    EXPECT_EQ(spline->GetMetadata<TrackAssistMeta>(2), nullptr);

    EXPECT_EQ(spline->GetMetadata<TrackAssistMeta>(3), nullptr) << "no point object";
    // Creates the object of the last point but puts no metadata on it, which must read the same as
    // having no object.
    spline->GetOrCreateControlPoint(3);
    EXPECT_EQ(spline->GetMetadata<TrackAssistMeta>(3), nullptr) << "a point without metadata";
    EXPECT_EQ(spline->GetMetadata<TrackAssistMeta>(7), nullptr) << "no such point";
}

TEST(SplineMetadataLookupTest, SpeedLimitsInMetresPerSecond) {
    Engine::Runtime runtime{std::make_unique<Engine::VirtualClock>()};
    SplineComponent* spline = StraightSpline();
    auto* free = spline->AddMetadata<SpeedLimitMeta>(0);
    // A new limit starts as no limit, expressed as the largest float so that callers can compare
    // and blend it like any other number.
    EXPECT_EQ(free->MetaDataValue(), 3.4028235e38f);
    auto* limited = spline->AddMetadata<SpeedLimitMeta>(1);
    limited->NoLimit = false;
    limited->SpeedUnit = SpeedUnit::KMH;
    // 72 km/h divided by 3.6 is 20 m/s.
    limited->Limit = 72.0f;
    auto* slower = spline->AddMetadata<SpeedLimitMeta>(3);
    slower->NoLimit = false;
    // The unit is left at its default, metres per second, so 10 stays 10.
    slower->Limit = 10.0f;
    EXPECT_FLOAT_EQ(limited->MetaDataValue(), 20.0f);
    // Point 2 has no limit of its own, so 20 m lies halfway between point 1 at 10 m and point 3 at
    // 30 m: (20 + 10) / 2 = 15.
    EXPECT_FLOAT_EQ(GetInterpolatedMetadata<SpeedLimitMeta>(*spline, 20.0f / 30.0f), 15.0f);
    EXPECT_FLOAT_EQ(slower->Interpolate(nullptr, 0.5f), 10.0f);
    // Towards a limited point the blend from no limit stays enormous.
    EXPECT_GT(GetInterpolatedMetadata<SpeedLimitMeta>(*spline, 5.0f / 30.0f), 1e37f);
    // Adding again returns the component already there, with its values kept.
    EXPECT_EQ(spline->AddMetadata<SpeedLimitMeta>(1), limited) << "one per point";
    // Four points are numbered 0 to 3, so 4 is the first index outside.
    EXPECT_EQ(spline->AddMetadata<SpeedLimitMeta>(4), nullptr) << "no such point";
}

}  // namespace
