// The hub's minimap preload after the boot: by address, in list order, waiting on locked zones.
#include "HubTestSupport.h"
#include "core/events/VoidEventChannel.h"
#include "engine/assets/Addresses.h"
#include "hub/assets/Events.h"
#include "hub/assets/Tracks.h"
#include "hub/assets/Variables.h"
#include "profile/PlayerProfile.h"
#include "profile/definitions/TrackList.h"
#include "race/pictures/MinimapAsset.h"

using namespace Pellucor::Quarnvane;

namespace {

// The Hidden track lies in the zone that is playable from the start, so skipInList alone keeps it
// from loading, and its minimap "Nowhere" names no asset here. The texture entries are plain
// FloatVariable objects, which is enough because the tests check the cached texture just for null.
const char* kRegistry = R"({"assets": [
    {"type": "PlayerProfile", "name": "PlayerProfile"},
    {"type": "TrackInfoVariable", "name": "CurrentTrack"},
    {"type": "VoidEventChannel", "name": "BootstrapDoneChannel"},
    {"type": "MinimapAsset", "name": "TutorialMap", "textureAsset": "TutorialTex"},
    {"type": "MinimapAsset", "name": "JapanMap", "textureAsset": "JapanTex"},
    {"type": "MinimapAsset", "name": "SpainMap", "textureAsset": "SpainTex"},
    {"type": "FloatVariable", "name": "TutorialTex"},
    {"type": "FloatVariable", "name": "JapanTex"},
    {"type": "FloatVariable", "name": "SpainTex"},
    {"type": "TrackList", "name": "TrackList", "maxPlayableZone": "NewZealand",
     "tutorialTrack": {"sceneName": "Zone0_Tutorial", "minimap": "TutorialMap"},
     "tracks": [
        {"sceneName": "Hidden", "zone": "NewZealand", "skipInList": true, "minimap": "Nowhere"},
        {"sceneName": "Japan_1", "zone": "Japan", "minimap": "JapanMap"},
        {"sceneName": "Spain_1", "zone": "Spain", "minimap": "SpainMap"}]},
    {"type": "AssetRegistry", "name": "AssetRegistry",
     "Events": {"BootstrapDoneChannel": "BootstrapDoneChannel"},
     "Tracks": {"TrackList": "TrackList"},
     "Variables": {"PlayerProfile": "PlayerProfile", "CurrentTrack": "CurrentTrack"}}
]})";

// Gives every test a hub that has started but not yet booted: a test sets the profile or the flag
// first and then raises BootstrapDoneChannel to set the preload going.
class MinimapPreloadTest : public HubTests::HubTest {
protected:
    void SetUp() override {
        ASSERT_FALSE(Engine::AssetStore::Current().LoadText(kRegistry, "registry.json"));
        auto& addresses = Engine::Addresses::Get();
        // SpainTex is left out on purpose of the retry test: the Spain minimap can be loaded, but
        // its texture cannot until that test adds the address.
        for (const char* name : {"TutorialMap", "TutorialTex", "JapanMap", "JapanTex", "SpainMap"})
            addresses.AddAssetLocation(name, name);
        hub = CreateHub();
        // The hub has to run its start before a test raises the boot event, or nobody would be
        // listening to it.
        runtime->StepFrame();
    }
    // The index counts the raw list, skipped entries included: 0 is Hidden, 1 is Japan_1 and 2 is
    // Spain_1. The reference leads into the stored TrackList, so the caches read through it are
    // current.
    TrackInfo& Track(int i) { return DVAssets::TrackList()->tracks[static_cast<size_t>(i)]; }
    DV* hub = nullptr;
};

TEST_F(MinimapPreloadTest, LoadsInListOrderAndWaitsAtALockedZone) {
    DVAssets::BootstrapDoneChannel()->RaiseEvent();
    // Loading is spread over frames, so the caches are looked at after a run of frames and not
    // straight after the event.
    runtime->RunFrames(20);
    TrackInfo& tutorial = DVAssets::TrackList()->tutorialTrack;
    EXPECT_EQ(tutorial.cachedMinimap, Engine::AssetStore::Current().Find<MinimapAsset>("TutorialMap"));
    EXPECT_NE(tutorial.cachedMinimapTexture, nullptr);
    EXPECT_EQ(Track(0).cachedMinimap, nullptr) << "skipped in the list";
    EXPECT_EQ(Track(1).cachedMinimap, nullptr) << "Japan is neither unlocked nor playable yet";
    // No event announces the new zone. The waiting preload has to look at the profile again by
    // itself and carry on from Japan, where it stopped.
    DVAssets::PlayerProfile()->profileData()->unlockedZone = Zone::Japan;
    runtime->RunFrames(20);
    EXPECT_NE(Track(1).cachedMinimapTexture, nullptr);
    EXPECT_EQ(Track(2).cachedMinimap, nullptr) << "Spain waits behind its lock";
}

TEST_F(MinimapPreloadTest, AFailedTextureLoadIsLoggedAndRetriedEveryTenSeconds) {
    // Unlocking Spain also opens the way past Japan, which comes before it in the list. Without
    // this the preload would never reach the failing texture.
    DVAssets::PlayerProfile()->profileData()->unlockedZone = Zone::Spain;
    DVAssets::BootstrapDoneChannel()->RaiseEvent();
    runtime->RunFrames(30);
    EXPECT_NE(Track(2).cachedMinimap, nullptr);
    // The minimap and its texture are loaded in two steps, so the first can be cached while the
    // second has failed.
    EXPECT_EQ(Track(2).cachedMinimapTexture, nullptr) << "SpainTex has no address";
    EXPECT_EQ(CountLog("Error loading minimap texture for Spain_1"), 1);
    // At 60 frames a second this is ten seconds, enough for exactly one more attempt, so the count
    // goes from 1 to 2.
    runtime->RunFrames(60 * 10);
    EXPECT_EQ(CountLog("Error loading minimap texture for Spain_1"), 2);
    Engine::Addresses::Get().AddAssetLocation("SpainTex", "SpainTex");
    // Eleven seconds cover the next attempt with some room. The new address is found by that
    // attempt, with no second boot event.
    runtime->RunFrames(60 * 11);
    EXPECT_NE(Track(2).cachedMinimapTexture, nullptr);
}

TEST_F(MinimapPreloadTest, TheLowResourceFlagHoldsThePreload) {
    DV::SetUseLowResources(true);
    DVAssets::BootstrapDoneChannel()->RaiseEvent();
    runtime->RunFrames(20);
    EXPECT_EQ(DVAssets::TrackList()->tutorialTrack.cachedMinimap, nullptr);
    // The boot event came while the flag was set and is not raised again, so the preload must have
    // been held back and not dropped.
    DV::SetUseLowResources(false);
    runtime->RunFrames(20);
    EXPECT_NE(DVAssets::TrackList()->tutorialTrack.cachedMinimap, nullptr);
}

}  // namespace

namespace {

TEST_F(MinimapPreloadTest, FrameRateOverlayTogglesBetweenShownAndGone) {
    int built = 0;
    // Counts how often an overlay is built, which tells a new object from an old one that was
    // merely shown again.
    hub->frameRateOverlayTemplate = [&built] {
        ++built;
        return Engine::GameObject::Create("FrameRateOverlay");
    };
    hub->ToggleFrameRateOverlay();
    Engine::Ref<Engine::GameObject> overlay = hub->frameRateOverlayInstance;
    ASSERT_TRUE(overlay);
    hub->ToggleFrameRateOverlay();
    // Destruction takes effect with the frame, after which both references, the test's own and the
    // hub's, test as false.
    runtime->StepFrame();
    EXPECT_FALSE(overlay);
    EXPECT_FALSE(hub->frameRateOverlayInstance);
    hub->ToggleFrameRateOverlay();
    // The third toggle shows the overlay by building a second one, since the first was destroyed
    // and not hidden.
    EXPECT_EQ(built, 2);
}

}  // namespace
