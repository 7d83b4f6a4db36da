// The music: which track each event asks for, cross-fades on unscaled time (also while the game is
// paused), a request during a fade played after it, and volumes that follow the settings.
#include <gtest/gtest.h>

#include "content/sound/GameSounds.h"
#include "core/events/VoidEventChannel.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Events/Race.h"
#include "hub/assets/Events/Track.h"
#include "hub/assets/Events/UI.h"
#include "hub/assets/Events/UI/Debug.h"
#include "hub/assets/Variables.h"
#include "presentation/sound/MusicManager.h"
#include "presentation/sound/SoundClips.h"
#include "profile/PlayerProfile.h"
#include "profile/RaceTutorialSteps.h"
#include "race/events/LoadRaceEventChannel.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"
#include "ui/framework/events/MenuScreenEvent.h"

namespace Pellucor::Quarnvane {
namespace {

using UI::MenuScreen;

// Each test gets its own world, manager and cleared clip cache. Tests raise game events, step
// frames with Seconds and then read what the manager's two audio sources are doing through Heard.
// Since the manager has two sources, a cross-fade shows as two entries and a settled track as one.
class Music : public ::testing::Test {
protected:
    void SetUp() override {
        // The clip cache is static, so it is emptied before loading as well as in TearDown; clips
        // from another test cannot be handed out here.
        SoundClips::Clear();
        ASSERT_TRUE(Content::LoadGameSounds(Engine::AssetStore::Current(), TestSupport::DataDir()));
        music = Content::AddMusic(*Engine::GameObject::Create("Music"));
        world.runtime->StepFrame();  // the manager starts and subscribes
        FirstRaceDone(true);
    }
    void TearDown() override { SoundClips::Clear(); }

    static void FirstRaceDone(bool done) {
        DVAssets::PlayerProfile()
            ->profileData()
            ->completedLooseTutorialSteps[RaceTutorialSteps::your_first_race] = done;
    }
    // A live reference into the player's profile: writing through it changes the settings
    // themselves, and the volume test then raises the settings event to have a playing track
    // follow.
    static PlayerProfileRecords::AudioSettings& Audio() {
        return DVAssets::PlayerProfile()->userSettings()->audioSettings;
    }
    void Seconds(float seconds) {
        // Adding 0.5 before the cut rounds to the nearest frame at 60 a second, so a product just
        // under a whole number loses none: 0.75 s gives 45 frames, 0.9 s gives 54.
        for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) world.runtime->StepFrame();
    }
    // The playing sources' clips and volumes.
    std::vector<std::pair<Engine::AudioClipPtr, float>> Heard() const {
        std::vector<std::pair<Engine::AudioClipPtr, float>> out;
        // The order is that of the sources, not of the requests, so during a fade entry 0 may be
        // either the old or the new track.
        for (Engine::AudioSource* s : {music->audioSource, music->audioSource2})
            if (s->isPlaying()) out.push_back({s->clip, s->volume()});
        return out;
    }
    // Holds for tracks under the menu volume only; a race track is scaled by raceMusicVolume
    // instead.
    float Full() const { return music->fullVolumeAt * Audio().menuMusicVolume * Audio().masterVolume; }

    TestSupport::TestWorld world;
    MusicManager* music = nullptr;
};

TEST_F(Music, MenuRaceFinishAndMenuAgainCrossFadeOnUnscaledTimeWithARequestDuringAFadeQueued) {
    Engine::Time::SetTimeScale(0.0f);  // paused: the fades still run
    DVAssets::GarageLoadedChannel()->RaiseEvent();
    Seconds(0.75f);
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(Heard()[0].first, music->menuMusic);
    // Half the volume after 0.75 s means this fade takes 1.5 s. The margin of 5% of full volume
    // leaves room for a frame or so of offset.
    EXPECT_NEAR(Heard()[0].second, Full() * 0.5f, Full() * 0.05f);
    // 1.65 s in all, past the end of the 1.5 s fade.
    Seconds(0.9f);
    EXPECT_FALSE(music->isFading());
    EXPECT_NEAR(Heard()[0].second, Full(), 1e-5f);

    DVAssets::LoadRaceEventChannel()->RaiseEvent(nullptr, GameMode::Racing);
    Seconds(0.75f);
    ASSERT_EQ(Heard().size(), 2u) << "both play during the fade";
    EXPECT_TRUE(music->IsPlayingRaceMusic());
    DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(MenuScreen::HUD);  // not a menu screen: no request
    // The fade is over by now, so a HUD request wrongly queued during it would show up as a second
    // playing source.
    Seconds(0.9f);
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_TRUE(music->IsPlayingRaceMusic());

    DVAssets::FinishRaceNowChannel()->RaiseEvent();
    Seconds(0.5f);
    // Two requests during the fade: the store, then the menu; the latest is played afterwards.
    DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(MenuScreen::Store);
    DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(MenuScreen::Garage);
    // Only one clip is remembered: the garage request has replaced the store's.
    EXPECT_EQ(music->clipToPlayAfterFade(), music->menuMusic);
    // 1.6 s after the finish: its fade is over and the queued one has just begun, so the finish
    // track is still heard on its way out.
    Seconds(1.1f);
    EXPECT_TRUE(music->IsPlayingFinishedRaceMusic());
    EXPECT_TRUE(music->isFading()) << "the queued fade has started";
    Seconds(0.5f);
    EXPECT_TRUE(music->IsPlayingMenuMusic());
    EXPECT_TRUE(music->IsPlayingFinishedRaceMusic());
    Seconds(0.6f);  // the queued fade takes one second
    ASSERT_EQ(Heard().size(), 1u);
    EXPECT_EQ(Heard()[0].first, music->menuMusic);
    EXPECT_NEAR(Heard()[0].second, Full(), 1e-5f);
    EXPECT_FALSE(music->IsPlayingStoreMusic());
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(Music, ScreensChooseTheTrackByTheFirstRace) {
    struct Case {
        const char* name;
        bool firstRaceDone;
        MenuScreen screen;
        bool race, menu, store;  // what plays afterwards (from the menu track)
    };
    const Case cases[] = {
        {"store before the first race: race music", false, MenuScreen::Store, true, false, false},
        {"garage before the first race: race music", false, MenuScreen::Garage, true, false, false},
        {"store afterwards", true, MenuScreen::Store, false, false, true},
        {"HUD keeps the menu track", true, MenuScreen::HUD, false, true, false},
        {"pause keeps it", true, MenuScreen::Pause, false, true, false},
        {"matchmaking keeps it", true, MenuScreen::Matchmaking, false, true, false},
        {"leaderboard is a menu screen", true, MenuScreen::Leaderboard, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start of each case needs the first race done, or the main menu might ask for race
        // music as the garage does. The flag under test is set only once the menu track plays.
        FirstRaceDone(true);
        DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(MenuScreen::MainMenu);
        Seconds(3.0f);
        ASSERT_TRUE(music->IsPlayingMenuMusic());
        FirstRaceDone(c.firstRaceDone);
        DVAssets::MenuScreenVisibilityChannel()->RaiseEvent(c.screen);
        // Three seconds outlast a whole fade, so a single source is left to check.
        Seconds(3.0f);
        EXPECT_EQ(music->IsPlayingRaceMusic(), c.race);
        EXPECT_EQ(music->IsPlayingMenuMusic(), c.menu);
        EXPECT_EQ(music->IsPlayingStoreMusic(), c.store);
        EXPECT_EQ(Heard().size(), 1u);
    }
}

TEST_F(Music, VolumesFollowTheSettingsAndTheRaceVolumeOnlyTheRaceTracks) {
    DVAssets::GarageLoadedChannel()->RaiseEvent();
    Seconds(2.0f);
    // Full() has no race volume in it, so the expected menu volume stays the same although the
    // event is raised.
    Audio().raceMusicVolume = 0.2f;
    DVAssets::AudioSettingsChangedEventChannel()->RaiseEvent();
    EXPECT_NEAR(Heard()[0].second, Full(), 1e-5f);
    Audio().menuMusicVolume = 0.5f;
    Audio().masterVolume = 0.5f;
    // No frame is stepped before the check: the new volume must be applied while the event is
    // being raised. The factor is 0.5 * 0.5 = 0.25.
    DVAssets::AudioSettingsChangedEventChannel()->RaiseEvent();
    EXPECT_NEAR(Heard()[0].second, music->fullVolumeAt * 0.25f, 1e-5f);

    DVAssets::LoadRaceEventChannel()->RaiseEvent(nullptr, GameMode::Racing);
    Seconds(2.0f);
    ASSERT_TRUE(music->IsPlayingRaceMusic());
    // The race volume set earlier, 0.2, times the master's 0.5 gives 0.1; the menu volume, also
    // 0.5, must not enter, or it would be 0.05.
    EXPECT_NEAR(Heard()[0].second, music->fullVolumeAt * 0.2f * 0.5f, 1e-5f);
}

}  // namespace
}  // namespace Pellucor::Quarnvane
