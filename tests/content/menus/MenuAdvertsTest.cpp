// The menus' advert pieces on the real menu scene and the game's links: the loading-advert popup
// asks the hub's advert manager, closes by its button and shows its error view apart from the
// waiting view; a shown advert first releases the car pictures and sound clips nothing uses. And
// the message box's buttons: one alone is centred, one that cannot be pressed is dimmed; the back
// button goes back.
#include <gtest/gtest.h>

#include <memory>

#include "composition/links/Links.h"
#include "content/cars/CarTextures.h"
#include "content/menus/MenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "hub/assets/Events/UI.h"
#include "localization/LocalizedStrings.h"
#include "presentation/sound/SoundClips.h"
#include "race/flow/RaceManager.h"
#include "support/ShippedData.h"
#include "support/fakes/FakeAdManager.h"
#include "ui/framework/GarageDoor.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/buttons/ResponsiveButton.h"
#include "ui/framework/events/ShowPopupEventChannel.h"
#include "ui/framework/popups/BackButtonPopup.h"
#include "ui/framework/popups/GenericPopup.h"
#include "ui/framework/popups/LoadingAdPopup.h"
#include "vendors/AdvertTestSupport.h"

namespace AdvertTests {
namespace {

using UI::Popups::GenericPopup;
using UI::Popups::LoadingAdPopup;

// A finger down and up on the middle of the object's rectangle.
void Tap(Engine::Runtime& runtime, const Engine::Component* component) {
    const auto c = component->GetComponent<Engine::RectTransform>()->worldCorners();
    const Engine::Vector2 at{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
    Engine::InputSystem& input = Engine::InputSystem::Get();
    input.QueueTouch(0, Engine::TouchPhase::Began, at);
    runtime.StepFrame();
    input.QueueTouch(0, Engine::TouchPhase::Ended, at);
    runtime.StepFrame();
}

float CentreX(const Engine::Component* component) {
    const auto c = component->GetComponent<Engine::RectTransform>()->worldCorners();
    return (c[0].x + c[2].x) * 0.5f;
}

class MenuPopups : public ::testing::Test {
protected:
    MenuPopups() {
        Engine::Screen::SetResolution(540, 960);
        Engine::RenderSystem::Get().SetScreenSize(540, 960);
        auto fake = std::make_unique<Platform::FakeAdManager>();
        adverts = fake.get();
        DV::SetAdManager(std::move(fake));
        ServiceLinks::Install();  // as the game does at start-up; it keeps the advert manager set here
        scene = Content::Menus::BuildMenuScene();
        // The door opens over the menus first, as after the boot.
        world.runtime->RunUntil([&] { return scene.garageDoor->state() == UI::GarageDoor::State::Open; },
                                600);
    }
    ~MenuPopups() override {
        UI::Popups::LoadingAdPanel::isRewardedAvailable = nullptr;
        RaceManager::SetHooks({});
        DV::SetAdManager(nullptr);
        DV::SetFrameRateSampler(nullptr);
    }

    // Opens the loading-advert popup as a rewarded feature does; `loaded` counts the adverts shown.
    LoadingAdPopup* OpenLoadingAd() {
        LoadingAdPopup* opened = nullptr;
        DVAssets::ShowPopupEventChannel()->RaiseEvent<LoadingAdPopup>(
            [&](LoadingAdPopup& p) {
                opened = &p;
                p.Init([this] { ++loaded; });
            },
            [this](const UI::Popups::Popup::ResultData&) { ++completed; });
        return opened;
    }

    TestSupport::TestWorld world{{.tag = "qv-menu-popups"}};
    Platform::FakeAdManager* adverts = nullptr;
    Content::Menus::MenuScene scene;
    int loaded = 0, completed = 0;
};

TEST_F(MenuPopups, TheLoadingAdvertPopupWaitsForTheHubsAdvertThenClosesOrGivesUp) {
    adverts->rewardedAvailable = false;
    ASSERT_NE(OpenLoadingAd(), nullptr);
    world.runtime->RunFrames(60);  // several checks, none finding an advert
    EXPECT_EQ(loaded, 0);
    adverts->rewardedAvailable = true;
    ASSERT_TRUE(world.runtime->RunUntil([&] { return completed == 1; }, 200));
    EXPECT_EQ(loaded, 1) << "the advert that became ready was shown";

    // No advert for more than ten seconds: the error view shows, in its own place over the waiting
    // view, and only the close button is left; a later advert is not shown.
    adverts->rewardedAvailable = false;
    LoadingAdPopup* popup = OpenLoadingAd();
    ASSERT_NE(popup, nullptr);
    UI::Popups::LoadingAdPanel* panel = popup->loadingAdPanel;
    ASSERT_TRUE(world.runtime->RunUntil([&] { return panel->errorNode->activeSelf(); }, 2000));
    const auto error = panel->errorNode->GetComponent<Engine::RectTransform>()->worldCorners();
    Engine::Text* errorTitle = panel->errorNode->GetComponentInChildren<Engine::Text>();
    EXPECT_EQ(errorTitle->text(), Localization::LocalizedStrings::PurchasePopup::TITLE_NOADS());
    auto* close = popup->GetComponentsInChildren<UI::Common::ResponsiveButton>().at(0);
    ASSERT_TRUE(close->gameObject()->activeInHierarchy());
    const auto button = close->GetComponent<Engine::RectTransform>()->worldCorners();
    EXPECT_LE(button[2].y, error[0].y) << "the close button lies below the error view";
    adverts->rewardedAvailable = true;
    world.runtime->RunFrames(60);
    EXPECT_EQ(loaded, 1);
    Tap(*world.runtime, close);
    ASSERT_TRUE(world.runtime->RunUntil([&] { return completed == 2; }, 200));
    EXPECT_EQ(loaded, 1);
}

TEST_F(MenuPopups, OneMessageBoxButtonIsCentredAndAButtonThatCannotBePressedIsDimmed) {
    GenericPopup* popup = nullptr;
    DVAssets::ShowPopupEventChannel()->RaiseEvent<GenericPopup>([&](GenericPopup& p) {
        popup = &p;
        p.SetButtons("OK");
    });
    ASSERT_NE(popup, nullptr);
    world.runtime->RunFrames(30);
    const float card = CentreX(popup->content);
    EXPECT_NEAR(CentreX(popup->buttonOne), card, 0.5f);
    EXPECT_FALSE(popup->buttonTwo->gameObject()->activeSelf());

    Engine::Text* label = popup->buttonOne->GetComponentInChildren<Engine::Text>();
    const float lit = Engine::CanvasGroup::GroupAlpha(label->gameObject());
    popup->buttonOne->setInteractable(false);
    world.runtime->StepFrame();
    EXPECT_LT(Engine::CanvasGroup::GroupAlpha(label->gameObject()), lit * 0.5f);
    popup->buttonOne->setInteractable(true);
    world.runtime->StepFrame();
    EXPECT_FLOAT_EQ(Engine::CanvasGroup::GroupAlpha(label->gameObject()), lit);
}

TEST_F(MenuPopups, TheBackButtonGoesBackWhenPressed) {
    int back = 0, cancelled = 0;
    UI::Popups::BackButtonPopup* popup = nullptr;
    DVAssets::ShowPopupEventChannel()->RaiseEvent<UI::Popups::BackButtonPopup>(
        [&](UI::Popups::BackButtonPopup& p) { popup = &p; },
        [&](const UI::Popups::Popup::ResultData& r) { r.wasCancelled ? ++cancelled : ++back; },
        UI::Popups::PopupLayer::BeforeTopMenu);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(world.runtime->RunUntil([&] { return popup->button->interactable(); }, 100));
    Tap(*world.runtime, popup->bg);
    ASSERT_TRUE(world.runtime->RunUntil([&] { return back + cancelled > 0; }, 100));
    EXPECT_EQ(back, 1);
    EXPECT_EQ(cancelled, 0);
}

// A shown advert first asks the engine to release what nothing references: a car picture no car
// uses any more goes, one in use stays; so do the sound clips.
constexpr const char* kPlayingClip = "menu/BUY_0.ogg";
constexpr const char* kUnusedClip = "menu/BACK_0.ogg";

class AdvertRelease : public AdvertWorld {
protected:
    AdvertRelease() : soundFolder(SoundClips::folder()) {
        SoundClips::SetFolder(TestSupport::DataDir() + "/sounds");
        SoundClips::Clear();
    }
    ~AdvertRelease() override {
        SoundClips::Clear();
        SoundClips::SetFolder(soundFolder);
    }
    const std::string soundFolder;
};

TEST_F(AdvertRelease, AShownAdvertReleasesTheCarPicturesAndSoundClipsNothingUses) {
    StartAdverts();
    Engine::Texture2DPtr used = Content::CarTextures::Starter("stripes", {0.8f, 0.1f, 0.1f, 1});
    std::weak_ptr<Engine::Texture2D> unused = Content::CarTextures::Starter("checker", {0.1f, 0.1f, 0.8f, 1});
    ASSERT_FALSE(unused.expired()) << "the cache keeps a picture until a release";
    Engine::AudioClipPtr playing = SoundClips::Get(kPlayingClip);
    std::weak_ptr<Engine::AudioClip> heardBefore = SoundClips::Get(kUnusedClip);
    ASSERT_TRUE(playing);
    ASSERT_FALSE(heardBefore.expired()) << "the clips are kept until a release";
    ASSERT_TRUE(ads->IsRewardedAvailable());
    sdk.showOutcomes.push_back(Platform::FakeAdMediation::ShowOutcome::RewardThenHidden);
    ads->ShowRewardedAndMuteGame(Placement::after_race, {});
    EXPECT_TRUE(unused.expired());
    EXPECT_EQ(Content::CarTextures::Starter("stripes", {0.8f, 0.1f, 0.1f, 1}), used);
    EXPECT_TRUE(heardBefore.expired());
    EXPECT_EQ(SoundClips::Get(kPlayingClip), playing);
    EXPECT_TRUE(SoundClips::Get(kUnusedClip)) << "read again when asked for";
}

}  // namespace
}  // namespace AdvertTests
