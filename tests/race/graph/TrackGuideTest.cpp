/*
 * Checks how a navigation draws a race guide from those whose skill band and joker flag fit, how
 * it ranks guides for the best one, and how a guide and a section answer from what hangs on them.
 * The fixture starts a runtime, seeds the random generator and fills one shared navigation, and
 * tests that need another list build their own. A lookup may return a different guide on each
 * call, so results are gathered over many draws and compared as a set of names.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/math/Random.h"
#include "race/graph/SplineComponent.h"
#include "race/graph/TrackGuide.h"
#include "race/graph/TrackNavigation.h"
#include "race/graph/TrackSection.h"
#include "support/LogCapture.h"

namespace {

using namespace Pellucor::Quarnvane;
using Filter = TrackNavigation::GuideFilter;

// The spline is added before the guide, because a guide caches the spline of its object when it is
// created. The skill band and the joker flag are set afterwards, so they must not matter at
// creation.
TrackGuide* Guide(const std::string& name, float minSkill, float maxSkill, bool joker = false) {
    Engine::GameObject* object = Engine::GameObject::Create(name);
    auto* spline = object->AddComponent<SplineComponent>();
    spline->SetUp({{0, 0, 0}, {0, 0, 10}}, false);
    auto* guide = object->AddComponent<TrackGuide>();
    guide->MinSkill = minSkill;
    guide->MaxSkill = maxSkill;
    guide->IsJoker = joker;
    return guide;
}

// Names of every guide a lookup can give, over enough draws to meet each candidate.
std::set<std::string> Draws(const TrackNavigation& navigation, float skill, Filter filter) {
    std::set<std::string> names;
    // With four equally likely candidates, the chance of missing a given one in 200 draws is 0.75
    // to the power 200, about 1 in 10^25.
    for (int i = 0; i < 200; ++i) {
        TrackGuide* guide = navigation.GetRaceGuide(skill, filter);
        // A null result gets a name of its own, so a set holding just "none" proves that every
        // draw came back empty.
        names.insert(guide ? guide->gameObject()->name : "none");
    }
    return names;
}

class TrackGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Random::InitState(7);
        // Positions count: other tests take index 0 (Slow) and index 4 (FastJoker). The null is an
        // empty slot the lookups must pass over. The bands leave gaps, 0.4 to 0.5 for normal
        // guides and 0.4 to 0.6 for jokers, which the fallback cases aim at.
        navigation.RaceGuides = {Guide("Slow", 0.0f, 0.4f), nullptr, Guide("Fast", 0.5f, 1.0f),
                                 Guide("SlowJoker", 0.0f, 0.4f, true), Guide("FastJoker", 0.6f, 1.0f, true)};
    }
    Engine::Runtime runtime;
    TrackNavigation navigation;
};

TEST_F(TrackGuideTest, RaceGuideBySkillAndFilter) {
    struct Case {
        float skill;
        Filter filter;
        std::set<std::string> expected;
    };
    // The filter applies before the skill. At 0.55 the normal guide Fast would fit, but under the
    // joker filter only 0.0 to 0.4 and 0.6 to 1.0 are looked at, neither holds 0.55, and the draw
    // widens to both jokers.
    for (const Case& c : {
             Case{0.2f, Filter::All, {"Slow", "SlowJoker"}},
             Case{0.2f, Filter::NormalGuides, {"Slow"}},
             Case{0.2f, Filter::JokerGuides, {"SlowJoker"}},
             Case{0.4f, Filter::NormalGuides, {"Slow"}},  // both band ends belong to the band
             Case{0.5f, Filter::NormalGuides, {"Fast"}},
             Case{1.0f, Filter::All, {"Fast", "FastJoker"}},
             Case{0.55f, Filter::JokerGuides, {"SlowJoker", "FastJoker"}},  // in no joker band: all jokers
             Case{0.45f, Filter::All, {"Slow", "Fast", "SlowJoker", "FastJoker"}},  // in no band at all
             Case{1.5f, Filter::NormalGuides, {"Slow", "Fast"}},
         }) {
        EXPECT_EQ(Draws(navigation, c.skill, c.filter), c.expected)
            << "skill " << c.skill << ", filter " << static_cast<int>(c.filter);
    }
}

TEST_F(TrackGuideTest, NoPassingGuideGivesNothingAndTheStartGuideIgnoresSkill) {
    TrackNavigation plain;
    // The fallback widens the skill but not the filter: 0.5 lies inside this guide's band, yet
    // asking for jokers gives nothing.
    plain.RaceGuides = {Guide("OnlyNormal", 0.0f, 1.0f), nullptr};
    EXPECT_EQ(Draws(plain, 0.5f, Filter::JokerGuides), std::set<std::string>{"none"});
    EXPECT_EQ(TrackNavigation{}.GetRaceGuide(0.5f, Filter::All), nullptr);

    // Without a start guide the start guide is any guide for the skill.
    EXPECT_EQ(navigation.GetStartRaceGuide(0.2f)->MaxSkill, 0.4f);
    // The band 0.9 to 1.0 holds none of the skills tried below, so a start guide that is set wins
    // without a band check.
    navigation.StartRaceGuide = Guide("Start", 0.9f, 1.0f);
    for (float skill : {0.0f, 0.5f, 5.0f})
        EXPECT_EQ(navigation.GetStartRaceGuide(skill), navigation.StartRaceGuide);
}

TEST_F(TrackGuideTest, BestGuideReachesHighestAtBothEnds) {
    struct Case {
        std::vector<std::pair<float, float>> bands;
        int expected;
    };
    // The results fit a scan from the front in which a later guide takes over when either of its
    // ends is higher. So list order matters: 0.0 to 1.0 and 0.5 to 0.8 are tried both ways round,
    // and the later one wins each time.
    for (const Case& c : {
             Case{{{0.5f, 1.0f}, {0.2f, 0.9f}}, 0},  // the first reaches higher at both ends
             Case{{{0.0f, 1.0f}, {0.5f, 0.8f}}, 1},  // a lower bottom end loses
             Case{{{0.5f, 0.8f}, {0.0f, 1.0f}}, 1},  // so does a lower top end
             Case{{{0.2f, 0.6f}, {0.2f, 0.6f}}, 0},  // identical bands: the earlier one
             Case{{{0.0f, 0.5f}, {0.3f, 0.9f}, {0.1f, 0.9f}}, 1},
         }) {
        TrackNavigation nav;
        std::vector<TrackGuide*> guides;
        for (auto [lo, hi] : c.bands) guides.push_back(Guide("Band", lo, hi));
        nav.RaceGuides = guides;
        // The best guide comes back as its spline, not as a TrackGuide, hence the comparison with
        // Guide().
        EXPECT_EQ(nav.GetBestRaceGuide(Filter::NormalGuides),
                  guides[static_cast<size_t>(c.expected)]->Guide());
    }
    // Joker guides are filtered before the comparison.
    EXPECT_EQ(navigation.GetBestRaceGuide(Filter::JokerGuides), navigation.RaceGuides[4]->Guide());

    TestSupport::LogCapture log;
    TrackNavigation plain;
    plain.RaceGuides = {Guide("OnlyNormal", 0.0f, 1.0f)};
    EXPECT_EQ(plain.GetBestRaceGuide(Filter::JokerGuides), nullptr);
    // The log is dispatched before counting, so that the error from the failed lookup has reached
    // the capture.
    log.Dispatch();
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1);
}

TEST_F(TrackGuideTest, GuideSplineIsFoundOnItsObjectAndJokerFollowUpsAreSeen) {
    TrackGuide* guide = navigation.RaceGuides[0];
    EXPECT_EQ(guide->spline, guide->GetComponent<SplineComponent>()) << "cached when created";
    // Clearing the cached pointer forces Guide() to look the spline up on the object again.
    guide->spline = nullptr;
    EXPECT_EQ(guide->Guide(), guide->GetComponent<SplineComponent>());

    auto* section = Engine::GameObject::Create("Section")->AddComponent<TrackSection>();
    EXPECT_FALSE(section->hasJokerFollowUp());
    auto* normal = Engine::GameObject::Create("Normal")->AddComponent<TrackSection>();
    // The list grows from empty to a null and a normal section, then to a joker at the end, so the
    // search has to get past both earlier entries to find it.
    section->FollowUps = {nullptr, normal};
    EXPECT_FALSE(section->hasJokerFollowUp());
    auto* joker = Engine::GameObject::Create("Joker")->AddComponent<TrackSection>();
    joker->IsJoker = true;
    section->FollowUps.push_back(joker);
    EXPECT_TRUE(section->hasJokerFollowUp());
}

}  // namespace
