// Boots the menu scene offscreen, walks every screen and popup built so far and writes a PNG of
// each into the folder given on the command line, at a phone and a desktop size, so the menus can
// be looked at without playing to them. Without an offscreen OpenGL context it says so and exits 0.
//
//     menu_walk <output folder>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "composition/links/Links.h"
#include "content/menus/MenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gl/EglContext.h"
#include "engine/gl/GlRenderBackend.h"
#include "engine/input/Screen.h"
#include "engine/io/DataDir.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Clock.h"
#include "localization/LocalizationStartup.h"
#include "platform/LocalOverlays.h"
#include "presentation/effects/MenuCurrencyParticles.h"
#include "presentation/sound/SoundClips.h"
#include "ui/framework/GarageDoor.h"
#include "ui/framework/MenuManager.h"
#include "ui/framework/PopupManager.h"
#include "ui/framework/popups/BackButtonPopup.h"
#include "ui/framework/popups/GenericPopup.h"
#include "ui/framework/popups/LoadingAdPopup.h"
#include "ui/menus/ConsentPopup.h"

namespace {

using namespace Pellucor::Quarnvane;
using UI::MenuScreen;

struct Size {
    const char* name;
    int width, height;
    bool notch;
};

class Walk {
public:
    Walk(std::filesystem::path folder, const Size& size) : folder_(std::move(folder)), size_(size) {}

    int Run() {
        Engine::Runtime runtime(std::make_unique<Engine::VirtualClock>());
        runtime_ = &runtime;
        Engine::RenderSystem::Get().SetScreenSize(size_.width, size_.height);
        Engine::Screen::SetResolution(size_.width, size_.height);
        if (size_.notch)  // a notch at the top and a home bar at the bottom
            Engine::Screen::SetSafeArea(
                {0, 60.0f, static_cast<float>(size_.width), size_.height - 60.0f - 130.0f});
        else
            Engine::Screen::ClearSafeArea();
        auto backend = std::make_unique<Engine::GlRenderBackend>();
        gl_ = backend.get();
        Engine::RenderSystem::Get().SetBackend(std::move(backend));

        // The menu sounds' clips, as the game finds them.
        SoundClips::SetFolder(std::string(Engine::DefaultDataDir()) + "/sounds");
        scene_ = Content::Menus::BuildMenuScene();
        for (MenuScreen screen : {MenuScreen::MainMenu, MenuScreen::Store, MenuScreen::Garage}) {
            Show(screen);
            Settle();
            Shot(std::string("screen_") + std::string(Engine::EnumName(screen)));
        }

        // A reward's coins and gems on their way into the top bar.
        Show(MenuScreen::MainMenu);
        Settle();
        const Engine::Vector3 reward{size_.width * 0.5f, size_.height * 0.45f, 0.0f};
        MenuCurrencyParticles::instance->PlayCoinsEffect(300, reward, false, 0.0f, {});
        MenuCurrencyParticles::instance->PlayGemsEffect(60, reward + Engine::Vector3{0, -120, 0}, true, 0.0f,
                                                        {});
        runtime.RunFrames(45);
        Shot("currency_particles");
        MenuCurrencyParticles::instance->ClearParticles();
        runtime.RunFrames(5);

        // The door half way down over the garage, on its way to the store.
        scene_.garageDoor->CloseDoor(MenuScreen::Store);
        runtime.RunUntil([&] { return HalfClosed(); }, 200);
        Shot("garage_door_half_closed");
        runtime.RunUntil([&] { return scene_.garageDoor->state() == UI::GarageDoor::State::Closed; }, 200);
        Shot("garage_door_closed");
        Show(MenuScreen::MainMenu);
        scene_.garageDoor->OpenDoor();
        Settle();

        Popup<UI::Popups::GenericPopup>("popup_generic_two_buttons", [](UI::Popups::GenericPopup& p) {
            p.SetTitle("Sell this part?");
            p.SetText("You get 120 coins for it. Parts you sell are gone for good.");
            p.SetButtons("No", "Yes");
        });
        Popup<UI::Popups::GenericPopup>("popup_generic_one_button", [](UI::Popups::GenericPopup& p) {
            p.SetTitle("No connection");
            p.SetText("Check your network and try again.");
            p.SetButtons("OK");
        });
        Popup<UI::Popups::LoadingAdPopup>("popup_loading_ad",
                                          [](UI::Popups::LoadingAdPopup& p) { p.Init({}); });
        // The same popup once its wait has given up: the error view over the waiting view.
        Popup<UI::Popups::LoadingAdPopup>("popup_loading_ad_error", [](UI::Popups::LoadingAdPopup& p) {
            p.Init({});
            p.loadingAdPanel->errorNode->SetActive(true);
        });
        Popup<UI::Popups::ConsentPopup>("popup_consent_terms", [](UI::Popups::ConsentPopup& p) {
            p.ShowTOSScreen();
            p.SetAge(16);
        });
        // The consent form of the local consent stand-in over the consent popup's waiting page.
        Popup<UI::Popups::ConsentPopup>("overlay_consent_form", [](UI::Popups::ConsentPopup&) {
            Platform::ConsentFormOverlay::Show(-1, true, {});
        });
        if (auto* form = Engine::FindObjectOfType<Platform::ConsentFormOverlay>()) form->Answer(true);
        // A shown advert of the local mediation stand-in, two seconds in.
        auto* ad = Platform::AdOverlay::Show("Rewarded advert", 5.0, {});
        runtime.RunUntil([ad] { return ad->remaining() <= 3.0; }, 600);
        Shot("overlay_advert");
        ad->Close();
        runtime.RunFrames(2);
        Show(MenuScreen::Garage);
        Settle();
        Popup<UI::Popups::BackButtonPopup>("popup_back_button", {}, UI::Popups::PopupLayer::BeforeTopMenu);
        Engine::Destroy(scene_.root);
        runtime.RunFrames(1);
        return failures_;
    }

private:
    // The switch the visibility channel makes in the game: the menus and the door's own record.
    void Show(MenuScreen screen) {
        scene_.menuManager->ChangeScreen(screen);
        scene_.garageDoor->OnMenuDidChange(screen);
    }
    bool HalfClosed() const {
        const float y = scene_.garageDoor->image->position().y;
        const float top = scene_.garageDoor->storeTopPoint->position().y;
        const float bottom = scene_.garageDoor->bottomPoint->position().y;
        return y <= (top + bottom) * 0.5f;
    }
    // Until the door rests and the popups' animations are over.
    void Settle() {
        runtime_->RunUntil(
            [&] {
                const auto state = scene_.garageDoor->state();
                return state == UI::GarageDoor::State::Open || state == UI::GarageDoor::State::Closed;
            },
            300);
        runtime_->RunFrames(30);
    }

    template <class T>
    void Popup(const std::string& name, std::function<void(T&)> fill,
               UI::Popups::PopupLayer layer = UI::Popups::PopupLayer::AboveAll) {
        T* opened = nullptr;
        scene_.popupManager->OnShowPopup(PopupType::Of<T>(),
                                         [&opened, fill](UI::Popups::Popup& p) {
                                             opened = dynamic_cast<T*>(&p);
                                             if (fill && opened) fill(*opened);
                                         },
                                         {}, {layer, false});
        Settle();
        Shot(name);
        if (opened) opened->FinalClose(nullptr);
        runtime_->RunFrames(2);
    }

    void Shot(const std::string& name) {
        runtime_->RunFrames(1);
        std::vector<Engine::Color32> pixels = gl_->ReadScreen();
        for (auto& c : pixels) c.a = 255;
        const auto path = folder_ / (std::string(size_.name) + "_" + name + ".png");
        std::string error;
        if (!Engine::WritePng(path.string(), pixels, size_.width, size_.height, &error)) {
            std::fprintf(stderr, "menu_walk: %s: %s\n", path.c_str(), error.c_str());
            ++failures_;
            return;
        }
        std::printf("menu_walk: %s\n", path.c_str());
    }

    std::filesystem::path folder_;
    Size size_;
    Engine::Runtime* runtime_ = nullptr;
    Engine::GlRenderBackend* gl_ = nullptr;
    Content::Menus::MenuScene scene_;
    int failures_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: menu_walk <output folder>\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    std::string error;
    std::unique_ptr<Engine::EglContext> context = Engine::EglContext::Create(error);
    if (!context) {
        std::printf("menu_walk: no offscreen OpenGL context (%s); no pictures written\n", error.c_str());
        return 0;
    }
    // The popups' texts come from the English string table.
    Pellucor::Quarnvane::Localization::LocalizationStartup::Start(std::string(Engine::DefaultDataDir()) +
                                                                  "/localization");
    Pellucor::Quarnvane::LocalizationLinks::Install();
    int failures = 0;
    for (const Size& size : {Size{"phone", 540, 1170, true}, Size{"desktop", 1280, 720, false}})
        failures += Walk(folder, size).Run();
    return failures == 0 ? 0 : 1;
}
