// The track list's lookups and zone orders, the tutorial steps' completion records, and the real
// designer data of both lists.
#include "engine/io/DataDir.h"
#include "profile/definitions/TrackList.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "profile/TutorialStepsList.h"
#include "profile/records/PlayerProfileStorageObject.h"
#include "profile/storage/StorageTestSupport.h"
#include "support/LogCapture.h"

namespace Pellucor::Quarnvane {
namespace {

using Step = TutorialStep::Step;

// Leaves the lap count and every other field at TrackInfo's defaults, so a test that checks laps
// has to set them itself.
TrackInfo Track(const std::string& scene, Zone zone, bool skip = false) {
    TrackInfo t;
    t.sceneName = scene;
    t.zone = zone;
    t.skipInList = skip;
    return t;
}

// Builds the list shared by the tests below. The two practice tracks are held in their own fields,
// outside `tracks`, and one New Zealand track is marked to be skipped, so each lookup has
// something to leave out.
TrackList SmallList() {
    TrackList list;
    list.tutorialTrack = Track("Zone0_Tutorial", Zone::NewZealand);
    list.parkingLotTrack = Track("ParkingLot", Zone::NewZealand);
    list.tracks = {Track("Zone1_NewZealand_01", Zone::NewZealand), Track("Zone2_Japan_01", Zone::Japan),
                   Track("Zone1_NewZealand_02", Zone::NewZealand, true),
                   Track("Zone1_NewZealand_03", Zone::NewZealand)};
    list.tracks[0].laps = 3;
    // The position in this array is the zone's number: the first order belongs to New Zealand and
    // the second, an empty one, to Japan. Later zones have no element at all, which is a different
    // case from an empty order.
    list.tracksFixedOrderPerZone = {{{"Zone1_NewZealand_03", "Zone1_NewZealand_01"}}, {{}}};
    return list;
}

TEST(TrackListTest, SceneNameLookupIgnoresCaseOnlyForThePracticeTracks) {
    TrackList list = SmallList();
    list.tracks.push_back(Track("ParkingLot", Zone::Japan));  // never reached: the practice track wins
    struct Case {
        const char* name;
        std::optional<std::string> scene;
    } cases[] = {
        {"parkinglot", "ParkingLot"},
        {"ZONE0_TUTORIAL", "Zone0_Tutorial"},
        {"Zone1_NewZealand_01", "Zone1_NewZealand_01"},
        {"zone1_newzealand_01", std::nullopt},
        {"Nowhere", std::nullopt},
        {"", std::nullopt},
    };
    // Comparing has_value with ASSERT comes first, so a mismatch ends the test before either
    // optional is dereferenced.
    for (const Case& c : cases) {
        std::optional<TrackInfo> found = list.GetTrackInfoFromSceneName(c.name);
        ASSERT_EQ(found.has_value(), c.scene.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(found->sceneName, *c.scene) << c.name;
        }
    }
    // The zone tells the two ParkingLot entries apart. The one appended above is in Japan, so New
    // Zealand shows that the practice track was returned.
    EXPECT_EQ(list.GetTrackInfoFromSceneName("parkinglot")->zone, Zone::NewZealand);
    EXPECT_EQ(list.GetTrackInfoFromSceneName("Zone1_NewZealand_01")->laps, 3);
}

TEST(TrackListTest, TracksInZoneKeepListOrderAndLeaveOutSkippedOnes) {
    TrackList list = SmallList();
    std::vector<std::string> scenes;
    for (const TrackInfo& t : list.GetTracksInZone(Zone::NewZealand)) scenes.push_back(t.sceneName);
    // Zone1_NewZealand_02 is missing because of its skip flag, and the Japanese track between the
    // others does not disturb their order.
    EXPECT_EQ(scenes, (std::vector<std::string>{"Zone1_NewZealand_01", "Zone1_NewZealand_03"}));
    EXPECT_TRUE(list.GetTracksInZone(Zone::USA).empty());
    // The count covers all four elements of `tracks`, including the skipped one, but not the two
    // practice tracks.
    EXPECT_EQ(list.numTracks(), 4);
}

TEST(TrackListTest, FixedOrderGivesTheNthStartedRaceItsSceneWhileTheOrderLasts) {
    TrackList list = SmallList();
    TestSupport::LogCapture log;
    struct Case {
        Zone zone;
        int started;
        std::optional<std::string> scene;
    } cases[] = {
        {Zone::NewZealand, 0, "Zone1_NewZealand_03"},
        {Zone::NewZealand, 1, "Zone1_NewZealand_01"},
        {Zone::NewZealand, 2, std::nullopt},  // the third race of an order of two
        {Zone::NewZealand, -1, std::nullopt},
        {Zone::Japan, 0, std::nullopt},  // an empty order
        {Zone::Spain, 0, std::nullopt},  // past the array of orders
        {static_cast<Zone>(-1), 0, std::nullopt},
        {static_cast<Zone>(99), 0, std::nullopt},
    };
    // `started` is a zero-based index into the zone's order: 0 gives Zone1_NewZealand_03, 1 gives
    // Zone1_NewZealand_01, and 2 is already past the end. The casts to Zone check that a value
    // outside the enum gives no track instead of indexing the array.
    for (const Case& c : cases) {
        std::optional<TrackInfo> found = list.GetFixedTrackForZone(c.zone, c.started);
        ASSERT_EQ(found.has_value(), c.scene.has_value()) << static_cast<int>(c.zone) << "/" << c.started;
        if (found) {
            EXPECT_EQ(found->sceneName, *c.scene);
        }
    }
    // With no orders left, even zone 0 lies past the end of the array.
    list.tracksFixedOrderPerZone.clear();
    EXPECT_FALSE(list.GetFixedTrackForZone(Zone::NewZealand, 0));
    // Seven lookups above return nothing, six from the table and one after the clear, yet four
    // warnings are expected. Some misses therefore have to stay silent, and adding a warning to
    // every empty result would break this count.
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 4) << "each zone without an order is logged";
}

TEST(TrackListTest, TracksAreEqualAndHashAlikeBySceneNameOnly) {
    TrackInfo a = Track("Zone2_Japan_01", Zone::Japan);
    TrackInfo b = Track("Zone2_Japan_01", Zone::Spain);
    b.laps = 7;
    EXPECT_EQ(a, b);
    EXPECT_NE(a, Track("zone2_japan_01", Zone::Japan));
    // An unordered_set merges two elements only when they are equal and their hashes agree. `a`
    // and `b` differ in zone and laps but share a scene name, so three inserted tracks leave two.
    std::unordered_set<TrackInfo> set{a, b, Track("Zone3_Spain_01", Zone::Spain)};
    EXPECT_EQ(set.size(), 2u);
}

class TutorialStepTest : public StorageTests::StorageWorld {
protected:
    void SetUp() override {
        StorageWorld::SetUp();
        // The record has to exist before steps can read or write completion. A storage object
        // without one is covered separately by the `empty` object in the first test.
        profile.value = std::make_unique<ProfileData>();
        // GoToFuel completes with GoToFuel_part2, as does the already completed AboutStore.
        TutorialStep fuel;
        fuel.stepID = Step::GoToFuel;
        fuel.completesWithStep = Step::GoToFuel_part2;
        // Copying `fuel` also copies completesWithStep, so both steps wait for GoToFuel_part2 and
        // differ only in their own id.
        TutorialStep store = fuel;
        store.stepID = Step::AboutStore;
        TutorialStep other;
        other.stepID = Step::LootSlots;
        // This step waits for itself, so completing GoToFuel_part2 must leave it alone.
        other.completesWithStep = Step::LootSlots;
        // `fuel` is listed twice on purpose: lookups have to return the first copy, and completing
        // the steps must not save again for the second.
        list.tutorialSteps = {fuel, store, other, fuel};
        profile.value->completedMenuTutorialSteps[Step::AboutStore] = true;
    }
    PlayerProfileStorageObject profile;
    TutorialStepsList list;
};

TEST_F(TutorialStepTest, CompletionIsWrittenAndSavedOnlyWhenItChanges) {
    const TutorialStep& step = *list.GetTutorialStep(Step::GoToFuel);
    EXPECT_FALSE(step.IsCompleted(profile)) << "no entry yet";
    // A missing entry reads as not completed, but it is not the same as a stored false. Writing
    // false here therefore counts as a change and causes the first save.
    step.SetCompletionStatus(false, profile);  // adds an entry
    EXPECT_EQ(profile.saveCount(), 1u);
    EXPECT_TRUE(profile.needsUpload);
    step.SetCompletionStatus(true, profile);
    EXPECT_TRUE(step.IsCompleted(profile));
    EXPECT_EQ(profile.saveCount(), 2u);
    step.SetCompletionStatus(true, profile);
    EXPECT_EQ(profile.saveCount(), 2u) << "the same value writes nothing";

    PlayerProfileStorageObject empty;  // no record: nothing to read or write
    EXPECT_FALSE(step.IsCompleted(empty));
    step.SetCompletionStatus(true, empty);
    EXPECT_EQ(empty.saveCount(), 0u);
}

TEST_F(TutorialStepTest, ACompletedStepCompletesTheStepsThatWaitForItOnce) {
    EXPECT_EQ(list.GetTutorialStep(Step::GoToFuel), &list.tutorialSteps[0]) << "the first of that id";
    EXPECT_EQ(list.GetTutorialStep(Step::UnlockOpen), nullptr);
    EXPECT_EQ(TutorialStepsList{}.GetTutorialStep(Step::None), nullptr);

    // GoToFuel has no entry, so it is written and saved once. AboutStore is already true from
    // SetUp, and the second GoToFuel finds the value just written, so neither saves again.
    list.OnStepCompleted(Step::GoToFuel_part2, profile);
    const auto& done = profile.value->completedMenuTutorialSteps;
    EXPECT_TRUE(done.at(Step::GoToFuel));
    EXPECT_TRUE(done.at(Step::AboutStore));
    // Checks for the absence of an entry, not for a false value, because a step that does not
    // match must not be touched at all.
    EXPECT_FALSE(done.count(Step::LootSlots));
    EXPECT_EQ(profile.saveCount(), 1u) << "AboutStore and the duplicate GoToFuel were already completed";
}

std::string DataFile(const char* name) {
    // An environment variable that is set but empty counts as unset, so the default data directory
    // is used instead of a path starting at the root.
    const char* env = std::getenv("QV_TEST_DATA");
    return std::string(env && *env ? env : Engine::DefaultDataDir()) + "/assets/registry/" + name;
}

TEST(TrackListDataTest, EveryPlayableZoneHasTracksAndEveryStepChainLeadsToAListedStep) {
    Engine::AssetStore& store = Engine::AssetStore::Current();
    // The store is reached through Current() and outlives this test, so it is emptied before
    // loading and again at the end. Otherwise assets from another test could answer the lookups,
    // or these could leak into later ones.
    store.Clear();
    store.RegisterType<TrackList>("TrackList");
    store.RegisterType<TutorialStepsList>("TutorialStepsList");
    // A false result means the load succeeded. A failure ends the test here, before the lookups
    // that depend on the data.
    ASSERT_FALSE(store.LoadFile(DataFile("Tracks.json")));
    ASSERT_FALSE(store.LoadFile(DataFile("Tutorial.json")));

    const TrackList* tracks = store.Find<TrackList>("TrackList");
    ASSERT_NE(tracks, nullptr);
    EXPECT_EQ(tracks->GetTrackInfoFromSceneName("ParkingLot")->sceneName, "ParkingLot");
    EXPECT_EQ(tracks->GetTrackInfoFromSceneName("Zone0_Tutorial")->sceneName, "Zone0_Tutorial");
    // The upper bound is inclusive, so the last playable zone is checked too.
    for (int z = 0; z <= static_cast<int>(tracks->maxPlayableZone); ++z) {
        const Zone zone = static_cast<Zone>(z);
        EXPECT_FALSE(tracks->GetTracksInZone(zone).empty()) << "zone " << z;
        // Guards the index in the next line: a zone without its own element in the array of orders
        // ends the test instead of reading past the end.
        ASSERT_LT(static_cast<size_t>(z), tracks->tracksFixedOrderPerZone.size());
        for (const std::string& scene : tracks->tracksFixedOrderPerZone[static_cast<size_t>(z)].sceneNames) {
            std::optional<TrackInfo> t = tracks->GetTrackInfoFromSceneName(scene);
            ASSERT_TRUE(t) << scene;
            // The name alone is not enough. An order could name an existing track from another
            // zone, which the lookup would still find.
            EXPECT_EQ(t->zone, zone) << scene;
        }
    }
    for (const TrackInfo& t : tracks->tracks) EXPECT_GE(t.laps, 1) << t.sceneName;

    const TutorialStepsList* steps = store.Find<TutorialStepsList>("TutorialStepsList");
    ASSERT_NE(steps, nullptr);
    EXPECT_FALSE(steps->tutorialSteps.empty());
    for (const TutorialStep& s : steps->tutorialSteps) {
        // None means that nothing follows the popup, so only real step ids have to be found in the
        // list.
        if (s.stepToActivateAtClosingPopup != Step::None) {
            EXPECT_NE(steps->GetTutorialStep(s.stepToActivateAtClosingPopup), nullptr)
                << static_cast<int>(s.stepID);
        }
        for (Step required : s.requiredCompletedSteps) EXPECT_NE(steps->GetTutorialStep(required), nullptr);
    }
    store.Clear();
}

}  // namespace
}  // namespace Pellucor::Quarnvane
