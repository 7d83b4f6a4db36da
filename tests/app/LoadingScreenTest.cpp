// The boot's loading screen at a phone's portrait size: its text lies on the screen and every
// loading message fits it whole, in every language of the string table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApp.h"
#include "composition/boot/Bootstrap.h"
#include "engine/core/Runtime.h"
#include "engine/localization/LocalizationSystem.h"
#include "engine/text/TextLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/TempFolder.h"

namespace {

using Pellucor::Quarnvane::Bootstrap;

constexpr int kWidth = 540, kHeight = 960;

// Waits for the last loading message, then lays every message of every language out in the
// boot's own label and notes what does not fit; ends the run there.
class LoadingTextWatcher final : public Quarnvane::App::GameDriver {
public:
    void Begin(Engine::Runtime&, Quarnvane::App::Display*) override {}
    bool AfterFrame(Engine::Runtime& runtime) override {
        auto* boot = runtime.FindObjectOfType<Bootstrap>();
        if (!boot || !boot->loadingDetailsLabel || boot->shownTexts.size() < 5) return true;
        Engine::Text& label = *boot->loadingDetailsLabel;
        auto* rect = label.gameObject()->GetComponent<Engine::RectTransform>();
        const auto corners = rect->worldCorners();  // screen pixels on a screen-space canvas
        if (corners[0].x < 0 || corners[2].x > kWidth || corners[0].y < 0 || corners[2].y > kHeight)
            faults.push_back("the label reaches off the screen");
        const std::string shown = label.text();
        const int languages = static_cast<int>(Engine::LocalizationSystem::AvailableLocales().size());
        for (int language = 0; language < languages; ++language)
            for (int message = 1; message <= 5; ++message) {
                const std::string key = "Bootstrap/LOADINGMESSAGE_" + std::to_string(message);
                label.SetText(Engine::LocalizedTextByKey(key, language));
                const Engine::TextMesh mesh = Engine::TextLayout::Layout(label);
                if (mesh.lineCount != 1 || mesh.size.x > rect->rect().width + 0.5f ||
                    mesh.size.y > rect->rect().height + 0.5f)
                    faults.push_back(Engine::LocalizationSystem::AvailableLocales()[language].code + " " +
                                     key + ": " + label.text());
                ++laidOut;
            }
        label.SetText(shown);
        return false;
    }

    std::vector<std::string> faults;
    int laidOut = 0;
};

TEST(LoadingScreen, EveryLoadingMessageFitsThePortraitScreenInEveryLanguage) {
    TestSupport::TempFolder save("qv-app-loading");
    Quarnvane::App::Options o;
    o.headless = true;
    o.windowWidth = kWidth;
    o.windowHeight = kHeight;
    o.saveDir = save.Path().string();
    o.frames = 3000;
    LoadingTextWatcher watcher;
    testing::internal::CaptureStdout();
    Quarnvane::App::RunGame(o, &watcher);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(watcher.laidOut, 50) << "ten languages of five messages";
    for (const std::string& fault : watcher.faults) ADD_FAILURE() << fault;
}

}  // namespace
