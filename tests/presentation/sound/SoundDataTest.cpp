// The shipped sound data: every car model has its pack, every clip the packs, the car sound's
// design and the music name decodes, and every loop joins its end to its start without a click.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "content/sound/GameSounds.h"
#include "core/hub/DV.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioClipLoader.h"
#include "presentation/sound/CarSoundController.h"
#include "presentation/sound/MusicManager.h"
#include "presentation/sound/SoundClips.h"
#include "profile/CarDefinitionList.h"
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
        const CarDefinition* definition = DV::CarDefinitionList()->GetCarDefinition(car);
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

// The jump from the last sample back to the first is no larger than the clip's usual steps.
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
        double steps = 0.0;
        for (size_t i = 1; i < s.size(); ++i) steps += std::fabs(s[i] - s[i - 1]);
        const double meanStep = steps / static_cast<double>(s.size() - 1);
        const double seam = std::fabs(s.front() - s.back());
        EXPECT_LE(seam, 4.0 * meanStep + 1e-3) << entry.path();
        ++loops;
    }
    EXPECT_GE(loops, 6 * 7 + 12 + 1 + 5);
}

}  // namespace
}  // namespace Pellucor::Quarnvane
