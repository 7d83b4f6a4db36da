// Boots the real game offscreen from a save-folder fixture (a new player: an empty folder; a
// veteran: tools/play_walk/fixtures/veteran), then walks every screen and popup built so far and
// writes a PNG of each into the folder given on the command line, in portrait at 540x960 and at a
// notched phone size, in English, German and Japanese, as <size>_<language>_<name>.png; a screen's
// name ends in the player it was drawn for. Each size, language and player boots in a process of
// its own. Without an offscreen OpenGL context it says so and exits 0.
//
//     menu_walk <output folder>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Display.h"
#include "app/GameApp.h"
#include "content/menus/MenuScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/gl/EglContext.h"
#include "engine/input/Screen.h"
#include "engine/io/Debug.h"
#include "engine/localization/LocalizationSystem.h"
#include "localization/LocalizedStrings.h"
#include "platform/LocalOverlays.h"
#include "platform/OverlayTexts.h"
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

// The sizes every picture is drawn at: a plain portrait screen, and a phone whose safe area leaves
// out a notch at the top and a home bar at the bottom (the screen's origin is its bottom left).
constexpr Size kSizes[] = {{"portrait", 540, 960, false}, {"phone", 540, 1170, true}};
constexpr int kNotchInset = 132, kHomeBarInset = 46;
constexpr const char* kLanguages[] = {"en", "de", "ja"};

struct Player {
    const char* name;
    const char* fixture;  // the save folder to start from, under tools/play_walk/fixtures; "": empty
    bool popups;          // the popups are drawn once, for one player
};
constexpr Player kPlayers[] = {{"new", "", false}, {"veteran", "veteran", true}};

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

Engine::GameObject* FindUnder(Engine::Transform* root, const std::string& name) {
    for (Engine::Transform* child : root->children()) {
        if (child->gameObject()->name == name) return child->gameObject();
        if (Engine::GameObject* found = FindUnder(child, name)) return found;
    }
    return nullptr;
}

// Plays nothing: once the game has booted into its menus it selects the language, draws the walk
// on the live menu canvas and ends the run.
class Walk final : public Quarnvane::App::GameDriver {
public:
    Walk(std::filesystem::path folder, const Size& size, std::string language, const Player& player)
        : folder_(std::move(folder)), size_(size), language_(std::move(language)), player_(player) {}
    ~Walk() override {
        if (logSubscription_) Engine::Debug::Unsubscribe(logSubscription_);
    }

    void Begin(Engine::Runtime& runtime, Quarnvane::App::Display* display) override {
        runtime_ = &runtime;
        display_ = display;
        if (size_.notch)
            Engine::Screen::SetSafeArea({0, static_cast<float>(kHomeBarInset),
                                         static_cast<float>(size_.width),
                                         static_cast<float>(size_.height - kHomeBarInset - kNotchInset)});
        logSubscription_ =
            Engine::Debug::Subscribe([this](const std::string& message, const std::string&, Engine::LogType) {
                if (message.find("Boot completed.") != std::string::npos) booted_ = true;
            });
    }

    bool AfterFrame(Engine::Runtime&) override {
        Engine::Debug::DispatchPending();
        if (!booted_) return ++frames_ < kBootFrames;
        if (!FindScene()) {
            std::fprintf(stderr, "menu_walk: the booted game has no menu canvas\n");
            ++failures_;
            return false;
        }
        if (!Engine::LocalizationSystem::SetSelectedLocale(language_) &&
            (!Engine::LocalizationSystem::SelectedLocale() ||
             Engine::LocalizationSystem::SelectedLocale()->code != language_)) {
            std::fprintf(stderr, "menu_walk: no language '%s' in the string table\n", language_.c_str());
            ++failures_;
            return false;
        }
        Run();
        return false;
    }

    int failures() const { return failures_ + (booted_ ? 0 : 1); }

private:
    static constexpr int kBootFrames = 20000;

    // The live menus, as the boot made them.
    bool FindScene() {
        scene_.root = Engine::GameObject::Find("MenuCanvas");
        if (!scene_.root) return false;
        scene_.menuManager = scene_.root->GetComponent<UI::MenuManager>();
        Engine::GameObject* popups = FindUnder(scene_.root->transform(), "Popups");
        scene_.popupManager = popups ? popups->GetComponent<UI::Popups::PopupManager>() : nullptr;
        Engine::GameObject* door = FindUnder(scene_.root->transform(), "GarageDoorHolder");
        scene_.garageDoor = door ? door->GetComponent<UI::GarageDoor>() : nullptr;
        return scene_.menuManager && scene_.popupManager && scene_.garageDoor;
    }

    void Run() {
        Engine::Runtime& runtime = *runtime_;
        for (MenuScreen screen : {MenuScreen::MainMenu, MenuScreen::Store, MenuScreen::Garage}) {
            Show(screen);
            Settle();
            Shot(Lower(std::string(Engine::EnumName(screen))) + "_" + player_.name);
        }
        if (!player_.popups) return;

        // A reward's coins and gems on their way into the top bar.
        Show(MenuScreen::MainMenu);
        Settle();
        const Engine::Vector3 reward{size_.width * 0.5f, size_.height * 0.45f, 0.0f};
        if (auto* particles = MenuCurrencyParticles::instance) {
            particles->PlayCoinsEffect(300, reward, false, 0.0f, {});
            particles->PlayGemsEffect(60, reward + Engine::Vector3{0, -120, 0}, true, 0.0f, {});
            runtime.RunFrames(45);
            Shot("currency_particles");
            particles->ClearParticles();
            runtime.RunFrames(5);
        }

        // The door half way down over the garage, on its way to the store.
        scene_.garageDoor->CloseDoor(MenuScreen::Store);
        runtime.RunUntil([&] { return HalfClosed(); }, 200);
        Shot("garage_door_half_closed");
        runtime.RunUntil([&] { return scene_.garageDoor->state() == UI::GarageDoor::State::Closed; }, 200);
        Shot("garage_door_closed");
        Show(MenuScreen::MainMenu);
        scene_.garageDoor->OpenDoor();
        Settle();
        // The generic popups with texts of the string table, in the walk's language.
        using Texts = Localization::LocalizedStrings::GenericPopup;
        Popup<UI::Popups::GenericPopup>("popup_generic_two_buttons", [](UI::Popups::GenericPopup& p) {
            p.SetTitle(Texts::TITLE_AREYOUSURE());
            p.SetText(Texts::TEXT_ACTIONIRREVERSIBLE());
            p.SetButtons(Texts::NOBTN(), Texts::YESBTN());
        });
        Popup<UI::Popups::GenericPopup>("popup_generic_one_button", [](UI::Popups::GenericPopup& p) {
            p.SetTitle(Texts::TITLE_ERROR());
            p.SetText(Texts::CONNECTIONERRORTRYAGAIN());
            p.SetButtons(Texts::OKBTN());
        });
        // The live game's local mediation has an advert ready, which would complete the popup
        // before its picture: it waits for one here.
        const auto rewardedAvailable = UI::Popups::LoadingAdPanel::isRewardedAvailable;
        UI::Popups::LoadingAdPanel::isRewardedAvailable = [] { return false; };
        Popup<UI::Popups::LoadingAdPopup>("popup_loading_ad",
                                          [](UI::Popups::LoadingAdPopup& p) { p.Init({}); });
        // The same popup once its wait has given up: the error view over the waiting view.
        Popup<UI::Popups::LoadingAdPopup>("popup_loading_ad_error", [](UI::Popups::LoadingAdPopup& p) {
            p.Init({});
            p.loadingAdPanel->errorNode->SetActive(true);
        });
        UI::Popups::LoadingAdPanel::isRewardedAvailable = rewardedAvailable;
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
        auto* ad = Platform::AdOverlay::Show(Platform::OverlayTextFor(Platform::OverlayText::RewardedAdvert),
                                             5.0, {});
        runtime_->RunUntil([ad] { return ad->remaining() <= 3.0; }, 600);
        Shot("overlay_advert");
        ad->Close();
        runtime_->RunFrames(2);
        Show(MenuScreen::Garage);
        Settle();
        Popup<UI::Popups::BackButtonPopup>("popup_back_button", {}, UI::Popups::PopupLayer::BeforeTopMenu);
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
        const auto path = folder_ / (std::string(size_.name) + "_" + language_ + "_" + name + ".png");
        std::string error;
        if (!display_ || !display_->WriteScreenshot(path.string(), error)) {
            std::fprintf(stderr, "menu_walk: %s: %s\n", path.c_str(),
                         display_ ? error.c_str() : "no display");
            ++failures_;
            return;
        }
        std::fprintf(stderr, "menu_walk: %s\n", path.c_str());
    }

    std::filesystem::path folder_;
    Size size_;
    std::string language_;
    Player player_;
    Engine::Runtime* runtime_ = nullptr;
    Quarnvane::App::Display* display_ = nullptr;
    Engine::Debug::SubscriptionId logSubscription_ = 0;
    bool booted_ = false;
    int frames_ = 0;
    Content::Menus::MenuScene scene_;
    int failures_ = 0;
};

constexpr int kNoContext = 77;

// One boot of the game from the player's fixture, walked at one size in one language, in a child
// process so that each starts afresh. 0 when every picture was written, -1 without an offscreen
// OpenGL context.
int WalkInChild(const std::filesystem::path& folder, const Size& size, const std::string& language,
                const Player& player) {
    namespace fs = std::filesystem;
    const fs::path save = fs::temp_directory_path() /
                          ("menu_walk_" + std::string(player.name) + "_" + std::to_string(getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    if (*player.fixture) fs::copy(fs::path(QV_WALK_FIXTURES) / player.fixture, save);
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = fork();
    if (child == 0) {
        // The game's log goes with the pictures; the walk's lines go to stderr.
        const fs::path log =
            folder / ("log_" + std::string(size.name) + "_" + language + "_" + player.name + ".txt");
        if (!std::freopen(log.c_str(), "w", stdout)) std::_Exit(1);
        std::string error;
        if (!Engine::EglContext::Create(error)) {
            std::fprintf(stderr, "menu_walk: no offscreen OpenGL context (%s); no pictures written\n",
                         error.c_str());
            std::_Exit(kNoContext);
        }
        Quarnvane::App::Options options;
        options.offscreen = true;
        options.windowWidth = size.width;
        options.windowHeight = size.height;
        options.saveDir = save.string();
        options.seed = 1;
        options.startTimeUtcMicros = 1767225600LL * 1000000LL;  // 2026-01-01T00:00:00Z
        Walk walk(folder, size, language, player);
        const int code = Quarnvane::App::RunGame(options, &walk);
        std::fflush(stdout);
        std::_Exit(code != 0 || walk.failures() != 0 ? 1 : 0);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
    fs::remove_all(save);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoContext) return -1;
    const bool ok = child > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok)
        std::fprintf(stderr, "menu_walk: the %s walk at %s in '%s' failed\n", player.name, size.name,
                     language.c_str());
    return ok ? 0 : 1;
}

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
    int failures = 0, walks = 0;
    for (const Size& size : kSizes)
        for (const char* language : kLanguages)
            for (const Player& player : kPlayers) {
                const int result = WalkInChild(folder, size, language, player);
                if (result < 0) return 0;  // nothing can be drawn here: said so, not a failure
                failures += result;
                ++walks;
            }
    std::printf("menu_walk: %d walks, %d failed; pictures in %s\n", walks, failures, folder.c_str());
    return failures == 0 ? 0 : 1;
}
