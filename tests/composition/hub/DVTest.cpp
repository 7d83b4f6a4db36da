/*
 * Puts the hub's static getters, flags and JSON helpers through their states and checks the
 * answers. The hub tests start from a world without a hub, so a test decides for itself if and
 * when the small registry and the hub appear, and reads the effect from the getters and the
 * captured log. Where the start-up of the hub matters, a frame has to be stepped after its
 * creation. The JSON tests need no world: they pass a plain struct through its Fields template,
 * which serves both writing and reading.
 */
#include "hub/DV.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "HubTestSupport.h"
#include "core/events/VoidEventChannel.h"
#include "core/variables/FloatVariable.h"
#include "engine/serialization/Enum.h"
#include "engine/time/DateTime.h"
#include "enums/GameEnums.h"
#include "hub/AssetRegistry.h"
#include "hub/assets/Events/UI/Debug.h"
#include "hub/assets/Player.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/UI.h"
#include "hub/assets/Variables.h"
#include "hub/assets/Variables/Player/CarVariables.h"
#include "profile/PlayerProfile.h"
#include "profile/TrackInfoVariable.h"
#include "profile/definitions/TrackInfo.h"

using Pellucor::Quarnvane::DV;
namespace DVAssets = Pellucor::Quarnvane::DVAssets;
using Pellucor::Quarnvane::Zone;

namespace {

using DVTest = HubTests::HubTest;

TEST_F(DVTest, GettersAnswerNothingUntilTheRegistryIsThere) {
    // No hub at all.
    EXPECT_FALSE(DV::HasLoaded());
    EXPECT_EQ(DVAssets::PlayerProfile(), nullptr);

    // A hub, but no registry in the store yet.
    DV* hub = CreateHub();
    EXPECT_FALSE(DV::HasLoaded());
    // The hub exists but holds no registry, so a getter has to check both before it follows the
    // chain of fields. The three assets here sit at different depths of the registry.
    EXPECT_EQ(DVAssets::PlayerSpeed(), nullptr);
    EXPECT_EQ(DVAssets::FinishRaceNowChannel(), nullptr);
    EXPECT_EQ(DVAssets::PelluGuiSkin(), nullptr);

    // The store receives it: the hub takes it by name.
    LoadSmallRegistry();
    EXPECT_TRUE(DV::HasLoaded());
    // CreateHub is not called again: the hub made before the load picks up the registry that
    // arrived later, so the two may come in either order.
    EXPECT_EQ(hub->scriptableObjects, StoreRegistry());
    auto& store = Engine::AssetStore::Current();
    EXPECT_EQ(DVAssets::PlayerProfile(), store.Find<Pellucor::Quarnvane::PlayerProfile>("PlayerProfile"));
    EXPECT_EQ(DVAssets::FinishRaceNowChannel(),
              store.Find<Pellucor::Quarnvane::VoidEventChannel>("FinishRaceNowChannel"));
    // A sub-sub-category asset is the object the chain of registry fields holds.
    ASSERT_NE(DVAssets::PlayerSpeed(), nullptr);
    EXPECT_EQ(DVAssets::PlayerSpeed(),
              hub->scriptableObjects->Variables.Player.CarVariables.PlayerSpeed.get());
    EXPECT_EQ(DVAssets::PlayerSpeed()->name, "PlayerSpeed");
    // Fields left empty in the registry.
    EXPECT_EQ(DVAssets::TrackList(), nullptr);
    EXPECT_EQ(DVAssets::GainXpChannel(), nullptr);
}

TEST_F(DVTest, TutorialTrackIsTheTutorialOrTheParkingLotByExactSceneName) {
    EXPECT_FALSE(DV::IsTutorialTrack());  // no hub
    LoadSmallRegistry();
    CreateHub();
    // The registry has its CurrentTrack variable now, but the variable still holds null, a
    // separate case from the missing hub above.
    EXPECT_FALSE(DV::IsTutorialTrack());  // no current track

    struct Case {
        const char* sceneName;
        bool tutorial;
    };
    // The comparison is case-sensitive and on the whole name: "Zone0_Tutorial" matches while
    // "zone0_tutorial" does not, and an empty name counts as an ordinary track.
    const Case cases[] = {
        {"Zone0_Tutorial", true}, {"ParkingLot", true},    {"zone0_tutorial", false},
        {"PARKINGLOT", false},    {"Zone1_Japan1", false}, {"", false},
    };
    for (const Case& c : cases) {
        Pellucor::Quarnvane::TrackInfo track;
        track.sceneName = c.sceneName;
        DVAssets::CurrentTrack()->SetValue(&track);
        EXPECT_EQ(DV::IsTutorialTrack(), c.tutorial) << c.sceneName;
        // The track is local to the loop body, so the variable must let go of its address before
        // the body ends. Otherwise the stored asset would point at a dead object.
        DVAssets::CurrentTrack()->SetValue(nullptr);
    }
}

TEST_F(DVTest, CurrentTrackChangesLeaveBreadcrumbsWhileTheHubLives) {
    LoadSmallRegistry();
    CreateHub();
    runtime->StepFrame();  // the hub starts and subscribes

    Pellucor::Quarnvane::TrackInfo tutorial;
    tutorial.sceneName = "Zone0_Tutorial";
    DVAssets::CurrentTrack()->SetValue(&tutorial);
    DVAssets::CurrentTrack()->SetValue(nullptr);
    EXPECT_EQ(CountLog("(Log): CurrentTrack changed to: Zone0_Tutorial"), 1);
    EXPECT_EQ(CountLog("(Log): CurrentTrack changed to: null"), 1);

    // A destroyed hub no longer listens.
    auto* currentTrack = DVAssets::CurrentTrack();
    // The variable was fetched beforehand because its getter goes through the hub and would answer
    // null from here on. The variable itself stays in the asset store, so it can still be set
    // after the hub has gone.
    runtime.reset();
    currentTrack->SetValue(&tutorial);
    // The count is still the 1 from the first half of the test; a surviving listener would have
    // made it 2.
    EXPECT_EQ(CountLog("CurrentTrack changed to: Zone0_Tutorial"), 1);
}

TEST_F(DVTest, AHubWithoutRegistryStopsItsStartBeforeTheSessionLog) {
    CreateHub();
    // The start runs in the first frame, not inside CreateHub, so the error can be counted only
    // after this step.
    runtime->StepFrame();
    EXPECT_EQ(CountLog("The service hub's registry has no PlayerProfile."), 1);
    EXPECT_EQ(DV::SessionLog(), nullptr);
}

TEST_F(DVTest, LowResourceFlagLogsEverySet) {
    DV::SetUseLowResources(true);
    // Setting the same value again changes nothing but is still logged, which is why two lines
    // with True are expected below.
    DV::SetUseLowResources(true);
    EXPECT_TRUE(DV::useLowResources());
    // The flag is static and works without a hub. Ending on false also keeps it from reaching
    // later tests in the same process.
    DV::SetUseLowResources(false);
    EXPECT_FALSE(DV::useLowResources());
    EXPECT_EQ(CountLog("useLowResources: True"), 2);
    EXPECT_EQ(CountLog("useLowResources: False"), 1);
}

// ---- JSON helpers ----

struct Sample {
    Zone zone = Zone::NewZealand;
    Engine::DateTime when;
    // An empty optional is left out of the text, whereas a plain int such as laps is written even
    // when it is zero.
    std::optional<int> bonus;
    int laps = 0;

    // One template describes the struct for both directions: the visitor either writes or fills
    // the members. The strings are the JSON keys, and the order of the calls is the order of the
    // keys in the output, which the expected texts below depend on.
    template <class V>
    void Fields(V& v) {
        v("zone", zone);
        v("when", when);
        v("bonus", bonus);
        v("laps", laps);
    }
};

TEST(DVJsonTest, PrettyAndCompactForms) {
    Sample sample;
    sample.zone = Zone::Japan;
    sample.when = Engine::DateTime(2026, 3, 4, 5, 6, 7, Engine::DateTimeKind::Utc);
    sample.laps = 3;

    // One line, enums as numbers, the empty optional left out, the date in UTC.
    EXPECT_EQ(DV::ToCompactJson(sample), R"({"zone":1,"when":"2026-03-04T05:06:07.0000000Z","laps":3})");
    // Indented, enums as names.
    EXPECT_EQ(DV::ToPrettyJson(sample),
              "{\n  \"zone\": \"Japan\",\n  \"when\": \"2026-03-04T05:06:07.0000000Z\",\n  \"laps\": 3\n}");
    // A null pointer gives the text "null" instead of being dereferenced, and a valid pointer
    // gives the same text as the object itself.
    const Sample* none = nullptr;
    EXPECT_EQ(DV::ToCompactJson(none), "null");
    EXPECT_EQ(DV::ToPrettyJson(&sample), DV::ToPrettyJson(sample));
}

TEST(DVJsonTest, ReadingAcceptsEnumNamesAndNumbersAndThrowsOnBadText) {
    EXPECT_EQ(DV::FromJson<Sample>(R"({"zone": "Spain", "laps": 2})").zone, Zone::Spain);
    EXPECT_EQ(DV::FromJson<Sample>(R"({"zone": 7})").zone, Zone::USA);
    // The braces fill the members in declaration order: zone France, a default date, bonus 5, laps
    // 4. The pretty form writes the zone as a name, so this also reads a name back.
    Sample read = DV::FromJson<Sample>(DV::ToPrettyJson(Sample{Zone::France, {}, 5, 4}));
    EXPECT_EQ(read.zone, Zone::France);
    EXPECT_EQ(read.bonus, 5);
    EXPECT_EQ(read.laps, 4);

    // Cut-off text, an unknown enum name and a number outside the enum all end in the same
    // exception type, so a caller needs one handler.
    EXPECT_THROW(DV::FromJson<Sample>("{\"zone\": "), DV::JsonException);
    EXPECT_THROW(DV::FromJson<Sample>(R"({"zone": "Mars"})"), DV::JsonException);
    EXPECT_THROW(DV::FromJson<Sample>(R"({"zone": 42})"), DV::JsonException);
}

}  // namespace
