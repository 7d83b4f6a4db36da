#pragma once
// A world for the picture tests: the engine runtime, a captured log, the picture asset types and
// a scratch data folder the pictures are written to and read from.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "composition/hub/HubTestSupport.h"
#include "engine/render/Texture2D.h"
#include "race/pictures/RaceLineAssetTypes.h"
#include "race/pictures/TrackPicture.h"
#include "support/TempFolder.h"

namespace TriggerTests {

class PictureWorld : public HubTests::HubTest {
protected:
    void SetUp() override {
        Pellucor::Quarnvane::RegisterRaceLineAssetTypes(Engine::AssetStore::Current());
        dataFolder = scratch_.emplace("qv-pictures").Path();
        previousDataFolder_ = Pellucor::Quarnvane::TrackPictureFile::DataFolder();
        Pellucor::Quarnvane::TrackPictureFile::SetDataFolder(dataFolder.string());
    }
    void TearDown() override {
        Pellucor::Quarnvane::TrackPictureFile::SetDataFolder(previousDataFolder_);
        scratch_.reset();
    }

    // The pixels of a colour, as (x, y) pairs from the bottom-left.
    static std::set<std::pair<int, int>> PixelsOf(const Engine::Texture2D& texture, Engine::Color32 colour) {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < texture.height(); ++y)
            for (int x = 0; x < texture.width(); ++x)
                if (texture.GetPixel32(x, y) == colour) out.insert({x, y});
        return out;
    }

    std::filesystem::path dataFolder;

private:
    std::optional<TestSupport::TempFolder> scratch_;
    std::string previousDataFolder_;
};

}  // namespace TriggerTests
