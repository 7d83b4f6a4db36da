// The shipped sound data: every car model has its pack, every clip the packs, the car sound's
// design and the music name decodes (to the same length without its samples), and every loop
// joins its end to its start without a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "content/sound/GameSounds.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClipLoader.h"
#include "hub/assets/Cars.h"
#include "presentation/sound/CarSoundController.h"
#include "presentation/sound/MusicManager.h"
#include "presentation/sound/SoundClips.h"
#include "profile/definitions/CarDefinitionList.h"
#include "support/ShippedData.h"
#include "support/TestWorld.h"

namespace Pellucor::Quarnvane {
namespace {

TEST(SoundData, EveryCarHasAPackAndEveryNamedClipDecodes) {
    TestSupport::TestWorld world;
    SoundClips::Clear();
    Engine::AssetStore& store = Engine::AssetStore::Current();
    ASSERT_TRUE(Content::LoadGameSounds(store, TestSupport::DataDir()));
    std::vector<std::string> paths;
    for (CarName car : {CarName::Falcon, CarName::Capri, CarName::Delta, CarName::Orion, CarName::Illusion,
                        CarName::Thunder}) {
        const CarDefinition* definition = DVAssets::CarDefinitionList()->GetCarDefinition(car);
        ASSERT_NE(definition, nullptr);
        const CarSfxPackSO* pack = store.Find<CarSfxPackSO>(definition->SfxPack);
        ASSERT_NE(pack, nullptr) << definition->SfxPack;
        for (const CarSfx* e : {&pack->idle, &pack->first, &pack->second, &pack->third,
                                &pack->ignitionAndIdle, &pack->preStartRevving, &pack->jump, &pack->drift,
                                &pack->landing1, &pack->landing2, &pack->landing3, &pack->boost})
            paths.push_back(e->audioClip);
    }
    const CarSoundDesign& design = store.Find<CarSoundDesignSO>("CarSound")->design;
    for (const std::string& p : {design.impactMediumClip, design.impactHardClip, design.windClip})
        paths.push_back(p);
    std::set<Game::SurfaceType> surfaces;
    for (const TrackSoundMaterial& m : design.trackSoundMaterials) {
        surfaces.insert(m.surface);
        paths.push_back(m.normal);
        paths.push_back(m.drifting);
    }
    EXPECT_EQ(surfaces.size(), 6u) << "every surface kind but the air";
    const MusicTracksSO* tracks = store.Find<MusicTracksSO>("Music");
    ASSERT_NE(tracks, nullptr);
    for (const std::string& p : {tracks->menuMusic, tracks->raceMusic, tracks->race2Music, tracks->storeMusic,
                                 tracks->raceFinishedMusic})
        paths.push_back(p);
    for (const std::string& p : paths) {
        Engine::AudioClipPtr clip = SoundClips::Get(p);
        ASSERT_NE(clip, nullptr) << p;
        EXPECT_GT(clip->length(), 0.05f) << p;
        EXPECT_EQ(clip->channels(), 1) << p;
    }
    EXPECT_TRUE(world.log.warnings.empty());
    SoundClips::Clear();
}

// Where no sound is played the clips keep only their lengths; they must be those of the decoded
// clips, sample for sample, or the sources would end at other times.
TEST(SoundData, EveryClipHasTheSameLengthWithoutItsSamples) {
    namespace fs = std::filesystem;
    int clips = 0;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(TestSupport::DataDir()) / "sounds")) {
        if (entry.path().extension() != ".ogg" && entry.path().extension() != ".wav") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Engine::AudioClipPtr full = Engine::DecodeAudioClip(bytes, "c");
        Engine::AudioClipPtr bare =
            Engine::DecodeAudioClip(bytes, "c", nullptr, Engine::ClipSamples::LengthOnly);
        ASSERT_TRUE(full && bare) << entry.path();
        EXPECT_EQ(bare->samples(), full->samples()) << entry.path();
        EXPECT_EQ(bare->length(), full->length()) << entry.path();
        EXPECT_EQ(bare->channels(), full->channels()) << entry.path();
        EXPECT_EQ(bare->frequency(), full->frequency()) << entry.path();
        ++clips;
    }
    EXPECT_GE(clips, 100);
}

// At the join from the last sample back to the first, the waveform bends no more sharply than it
// does anywhere inside the clip, give or take the codec's error (0.01, 40 dB under full scale): a
// click would show as a second difference out of that range.
TEST(SoundData, LoopsJoinWithoutAClick) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(TestSupport::DataDir()) / "sounds";
    const std::set<std::string> oneShots = {"IgnitionAndIdle", "Boost",        "Landing1",  "Landing2",
                                            "Landing3",        "ImpactMedium", "ImpactHard"};
    int loops = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".ogg" || entry.path().parent_path().filename() == "menu") continue;
        if (oneShots.count(entry.path().stem().string())) continue;
        Engine::AudioClipPtr clip = Engine::LoadAudioClip(entry.path());
        ASSERT_TRUE(clip && clip->hasData()) << entry.path();
        const std::vector<float>& s = clip->data();
        const size_t n = s.size();
        float inside = 0.0f;
        for (size_t i = 1; i + 1 < n; ++i)
            inside = std::max(inside, std::fabs(s[i + 1] - 2 * s[i] + s[i - 1]));
        const float join =
            std::max(std::fabs(s[0] - 2 * s[n - 1] + s[n - 2]), std::fabs(s[1] - 2 * s[0] + s[n - 1]));
        EXPECT_LE(join, inside + 0.01f) << entry.path();
        ++loops;
    }
    EXPECT_GE(loops, 6 * 7 + 12 + 1 + 5);
}

}  // namespace
}  // namespace Pellucor::Quarnvane
