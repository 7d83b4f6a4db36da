#include "app/GameApp.h"

#include "app/Display.h"
#include "app/GameLoop.h"
#include "app/OnlineServices.h"
#include "app/QuickRace.h"
#include "app/SoundBackend.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "content/GameContent.h"
#include "core/events/VoidEventChannel.h"
#include "core/logging/LifetimeEventCrashReportLogger.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/io/BackgroundWriter.h"
#include "engine/io/DataDir.h"
#include "engine/io/Debug.h"
#include "engine/io/Files.h"
#include "engine/io/PreferenceStore.h"
#include "engine/localization/StringTableFile.h"
#include "engine/math/Random.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/time/Clock.h"
#include "engine/time/DateTime.h"
#include "hub/DV.h"
#include "hub/assets/Events.h"
#include "localization/LocalizationStartup.h"
#include "platform/AnalyticsService.h"
#include "platform/ConsentSdk.h"
#include "platform/LocalAdMediation.h"
#include "platform/RemoteConfigServiceLocal.h"
#include "platform/SignInDialog.h"
#include "platform/SignInPrompt.h"
#include "platform/TelemetrySink.h"
#include "presentation/sound/SoundClips.h"

namespace Quarnvane::App {

namespace {

namespace Content = Pellucor::Quarnvane::Content;
using Pellucor::Quarnvane::DV;
namespace DVAssets = Pellucor::Quarnvane::DVAssets;

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

std::string DataDir(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    if (const char* env = std::getenv("QUARNVANE_DATA"); env && *env) return env;
    return Engine::DefaultDataDir();
}

// Pictures offscreen, in a window, or none: without a display (or a window) the game runs headless.
// False when offscreen pictures were asked for and cannot be made.
bool OpenDisplay(const Options& options, std::unique_ptr<Display>& display) {
    std::string displayError;
    if (options.offscreen) {
        display = Display::Offscreen(options.windowWidth, options.windowHeight, displayError);
        if (!display) {
            std::fprintf(stderr, "quarnvane: cannot render offscreen: %s\n", displayError.c_str());
            return false;
        }
    } else if (!options.headless) {
        if (!HasDisplay())
            Engine::Debug::Log("No display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless.");
        else if (!(display = Display::Window(options.windowWidth, options.windowHeight, displayError)))
            Engine::Debug::Log("Cannot open a window (" + displayError + "): running headless.");
    }
    return true;
}

// The save folder and its preference store; false when the folder cannot be made.
bool OpenSaveFolder(const Options& options) {
    Engine::Files::SetSaveFolder(options.saveDir.empty() ? DefaultSaveDir() : options.saveDir);
    std::string error;
    if (!Engine::Files::CreateDirectories(Engine::Files::SaveFolder(), &error)) {
        std::fprintf(stderr, "quarnvane: cannot use the save folder %s: %s\n",
                     Engine::Files::SaveFolder().c_str(), error.c_str());
        return false;
    }
    // Saves that an earlier run could not finish left their temporary files behind.
    for (const auto& stale : Engine::Files::RemoveStaleTemporaryFiles(Engine::Files::SaveFolder()))
        Engine::Debug::Log("Removed the unfinished save '" + stale.string() + "'");
    Engine::PreferenceStore::SetCurrent(
        std::make_shared<Engine::PreferenceStore>(Engine::Files::SavePath("prefs.json")));
    return true;
}

// The vendor SDKs of adverts and analytics as they run on this machine, current while the object
// lives. They outlive the runtime; the hub's advert manager lets go of them when the game stops.
// With pictures, shown adverts and the consent form are drawn over the game; offscreen, where
// nobody answers, the form answers by itself (unless a driver plays the game and answers it).
class LocalSdks {
public:
    LocalSdks(bool pictures, bool answered)
        : adMediation_(AdSettings(pictures)), consentSdk_(ConsentSettings(pictures, answered)) {
        Platform::AnalyticsService::SetCurrent(&analyticsService_);
        Platform::AdMediation::SetCurrent(&adMediation_);
        Platform::ConsentSdk::SetCurrent(&consentSdk_);
    }
    ~LocalSdks() {
        DV::SetAdManager(nullptr);
        Platform::ConsentSdk::SetCurrent(nullptr);
        Platform::AdMediation::SetCurrent(nullptr);
        Platform::AnalyticsService::SetCurrent(nullptr);
    }
    LocalSdks(const LocalSdks&) = delete;
    LocalSdks& operator=(const LocalSdks&) = delete;

private:
    static Platform::LocalAdMediation::Settings AdSettings(bool pictures) {
        Platform::LocalAdMediation::Settings settings;
        settings.overlay = pictures;
        return settings;
    }
    static Platform::LocalConsentSdk::Settings ConsentSettings(bool pictures, bool answered) {
        Platform::LocalConsentSdk::Settings settings;
        settings.overlay = pictures;
        settings.overlayAnswerSeconds = answered ? -1.0 : 3.0;
        return settings;
    }

    Platform::LocalAnalyticsService analyticsService_;
    Platform::LocalAdMediation adMediation_;
    Platform::LocalConsentSdk consentSdk_;
};

Engine::RuntimeSettings RuntimeSettingsFor(const Options& options, bool windowed) {
    Engine::RuntimeSettings settings;
    if (options.fixedStep) settings.fixedDeltaTime = *options.fixedStep;
    // On the virtual clock the network takes no time: each frame waits for the requests in flight.
    if (!windowed) settings.httpSettleTimeout = std::chrono::milliseconds(15'000);
    return settings;
}

// A window runs on the real clock; everything else on the virtual one, from the device time's start.
std::unique_ptr<Engine::Clock> ClockFor(bool windowed, std::int64_t startTime) {
    if (windowed) return std::make_unique<Engine::RealClock>();
    return std::make_unique<Engine::VirtualClock>(startTime);
}

// The pictures go to the display; headless, the null back end keeps nothing, as nothing is seen.
void AttachPictures(Engine::Runtime& runtime, Display* display) {
    if (display)
        display->Install(runtime);
    else if (Engine::NullRenderBackend* null = runtime.GetSystem<Engine::RenderSystem>().nullBackend())
        null->recording = false;
}

void LogDeviceTimeStart(std::int64_t startTime) {
    Engine::Debug::Log("Device time starts at " +
                       Engine::DateTime::FromUnixTimeMicroseconds(startTime)
                           .SpecifyKind(Engine::DateTimeKind::Utc)
                           .ToString("O") +
                       " (--start-time repeats it).");
}

// The sound device; without one nobody hears the mix or reads it, nor are the clips decoded.
void AttachSound(Engine::Runtime& runtime, const Options& options) {
    InstallSoundBackend(runtime, options);
    Engine::NullAudioBackend* silent = runtime.GetSystem<Engine::AudioSystem>().nullBackend();
    if (silent) silent->recording = false;
    Pellucor::Quarnvane::SoundClips::SetSamplesHeard(!silent);
}

// The designer data, the string table and the remote configuration's file. False, with the reason
// on stderr, when the game cannot start on them.
bool LoadGameData(const Options& options) {
    Engine::AssetStore& store = Engine::AssetStore::Current();
    Content::RegisterAssetTypes(store);
    const std::string assets = DataDir(options) + "/assets";
    if (Engine::AssetLoadError e = store.LoadFolder(assets)) {
        std::fprintf(stderr, "quarnvane: cannot start: %s\n", e.ToString().c_str());
        return false;
    }
    // The string table; a malformed file stops the start with its file, line and entry.
    try {
        Pellucor::Quarnvane::Localization::LocalizationStartup::Start(DataDir(options) + "/localization");
    } catch (const Engine::StringTableError& e) {
        std::fprintf(stderr, "quarnvane: cannot start: %s\n", e.what());
        return false;
    }
    // Remote configuration is served from the data folder's file.
    DV::SetRemoteConfigService(
        std::make_unique<Platform::RemoteConfigServiceLocal>(DataDir(options) + "/remote-config.json"));
    return true;
}

bool StartOnlineServices(OnlineServices& online, const Options& options, Engine::Runtime& runtime) {
    std::string error;
    if (online.Start(options, runtime.clock(), &error)) return true;
    std::fprintf(stderr, "quarnvane: cannot start the local services: %s\n", error.c_str());
    return false;
}

// The boot's end is watched only when something waits for it: --until-boot, the sign-in or a quick
// race.
Pellucor::Quarnvane::Subscription WatchBoot(const Options& options,
                                            const Pellucor::Quarnvane::Callback<>& onBooted) {
    auto* bootDone = DVAssets::BootstrapDoneChannel();
    if (!bootDone || !(options.untilBoot || options.signIn || !options.quickRaceScene.empty())) return {};
    return bootDone->OnEventRaised.Subscribe(onBooted);
}

std::unique_ptr<QuickRace> QuickRaceFor(const Options& options) {
    if (options.quickRaceScene.empty()) return nullptr;
    return std::make_unique<QuickRace>(
        QuickRace::Options{options.quickRaceScene, options.autodrive, options.practice});
}

// The preferences and the records saved so far are on disk before the program ends.
void FinishSaves() {
    Engine::PreferenceStore::Current().Save();
    Engine::BackgroundWriter::Flush();
}

// A quick race's exit code, with its error on stderr (a race stopped at the screenshot frame ends
// before its result, and well); 0 without one.
int ExitCode(std::unique_ptr<QuickRace>& quickRace, bool stoppedForScreenshot) {
    if (!quickRace) return 0;
    if (stoppedForScreenshot) {
        Engine::Debug::Log("Stopped at the screenshot frame, before the race's end.");
        quickRace.reset();
        return 0;
    }
    int code = quickRace->exitCode();
    if (!quickRace->error().empty())
        std::fprintf(stderr, "quarnvane: quick race: %s\n", quickRace->error().c_str());
    else if (code != 0)
        std::fprintf(stderr, "quarnvane: quick race: the race ended without its result\n");
    quickRace.reset();
    return code;
}

}  // namespace

int RunGame(const Options& options, GameDriver* driver) {
    // The game's output is its log.
    Engine::Debug::SetSink(Engine::Debug::StdoutSink());
    std::unique_ptr<Display> display;
    if (!OpenDisplay(options, display)) return 2;
    const bool windowed = display && display->kind() == Display::Kind::Window;
    if (!OpenSaveFolder(options)) return 1;
    LocalSdks sdks(display != nullptr, windowed || driver);

    Pellucor::Quarnvane::LifetimeEventCrashReportLogger::ApplicationStarting();
    const Engine::RuntimeSettings settings = RuntimeSettingsFor(options, windowed);
    // The device time starts now, or where --start-time says for a run that must repeat.
    const std::int64_t startTime = options.startTimeUtcMicros.value_or(Engine::SystemUtcUnixMicros());
    Engine::Runtime runtime(ClockFor(windowed, startTime), settings);
    AttachPictures(runtime, display.get());
    LogDeviceTimeStart(startTime);
    AttachSound(runtime, options);
    // What the analytics, crash-report, social and attribution stand-ins report: one JSON line each
    // in the save folder, stamped with the device clock (the virtual one repeats headless runs).
    Platform::TelemetrySink telemetry(Engine::Files::SavePath(Platform::TelemetrySink::kFileName),
                                      [&runtime] { return runtime.clock().UtcUnixMicros(); });
    Platform::TelemetrySink::SetCurrent(&telemetry);
    Engine::Random::InitState(options.seed ? static_cast<int>(*options.seed)
                                           : static_cast<int>(runtime.clock().UtcUnixMicros()));

    if (!LoadGameData(options)) return 1;
    OnlineServices online;
    if (!StartOnlineServices(online, options, runtime)) return 1;

    Content::RegisterScenes(runtime.scenes(), DataDir(options));
    runtime.scenes().LoadScene(Content::kBootSceneName);
    bool booted = false;
    Pellucor::Quarnvane::Callback<> onBooted(&runtime, "booted", [&booted] { booted = true; });
    Pellucor::Quarnvane::Subscription bootedSubscription = WatchBoot(options, onBooted);
    std::unique_ptr<QuickRace> quickRace = QuickRaceFor(options);
    // --sign-in(-as): the device's sign-in runs once the boot is done, before anything else; in a
    // window the stand-ins ask for the account in a dialog.
    if (windowed && !options.signInAs) Platform::SignInPrompt::SetChooser(&Platform::SignInDialog::Show);

    GameLoop loop(options, runtime, display.get(), online, quickRace.get(), booted, driver);
    if (driver) driver->Begin(runtime, display.get());
    loop.Run();
    loop.WriteScreenshot();
    bootedSubscription.Reset();
    FinishSaves();
    Engine::Debug::Log("Stopped after " + std::to_string(loop.frames()) + " frames.");
    return ExitCode(quickRace, loop.stoppedForScreenshot());
}

}  // namespace Quarnvane::App
