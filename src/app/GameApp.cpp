#include "app/GameApp.h"

#include "app/Display.h"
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
#include "engine/core/Time.h"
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
#include "localization/LocalizationStartup.h"
#include "platform/AnalyticsService.h"
#include "platform/ConsentSdk.h"
#include "platform/HapticsLibrary.h"
#include "platform/LocalAdMediation.h"
#include "platform/RemoteConfigServiceLocal.h"
#include "platform/SignInDialog.h"
#include "platform/SignInPrompt.h"
#include "platform/TelemetrySink.h"
#include "presentation/sound/SoundClips.h"

namespace Quarnvane::App {

namespace {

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

}  // namespace

int RunGame(const Options& options) {
    // The game's output is its log.
    Engine::Debug::SetSink(Engine::Debug::StdoutSink());

    // Pictures offscreen, in a window, or none. Without a display (or a window) the game runs headless.
    std::unique_ptr<Display> display;
    std::string displayError;
    if (options.offscreen) {
        display = Display::Offscreen(options.windowWidth, options.windowHeight, displayError);
        if (!display) {
            std::fprintf(stderr, "quarnvane: cannot render offscreen: %s\n", displayError.c_str());
            return 2;
        }
    } else if (!options.headless) {
        if (!HasDisplay())
            Engine::Debug::Log("No display found (DISPLAY and WAYLAND_DISPLAY are unset): running headless.");
        else if (!(display = Display::Window(options.windowWidth, options.windowHeight, displayError)))
            Engine::Debug::Log("Cannot open a window (" + displayError + "): running headless.");
    }
    const bool windowed = display && display->kind() == Display::Kind::Window;

    Engine::Files::SetSaveFolder(options.saveDir.empty() ? DefaultSaveDir() : options.saveDir);
    std::string error;
    if (!Engine::Files::CreateDirectories(Engine::Files::SaveFolder(), &error)) {
        std::fprintf(stderr, "quarnvane: cannot use the save folder %s: %s\n",
                     Engine::Files::SaveFolder().c_str(), error.c_str());
        return 1;
    }
    // Saves that an earlier run could not finish left their temporary files behind.
    for (const auto& stale : Engine::Files::RemoveStaleTemporaryFiles(Engine::Files::SaveFolder()))
        Engine::Debug::Log("Removed the unfinished save '" + stale.string() + "'");
    Engine::PreferenceStore::SetCurrent(
        std::make_shared<Engine::PreferenceStore>(Engine::Files::SavePath("prefs.json")));

    // The vendor SDKs of adverts and analytics, as they run on this machine. They outlive the
    // runtime; the hub's advert manager lets go of them when the game stops.
    // With pictures, shown adverts and the consent form are drawn over the game; offscreen, where
    // nobody answers, the form answers by itself.
    Platform::LocalAnalyticsService analyticsService;
    Platform::LocalAdMediation::Settings adSettings;
    adSettings.overlay = display != nullptr;
    Platform::LocalAdMediation adMediation(adSettings);
    Platform::LocalConsentSdk::Settings consentSettings;
    consentSettings.overlay = display != nullptr;
    consentSettings.overlayAnswerSeconds = windowed ? -1.0 : 3.0;
    Platform::LocalConsentSdk consentSdk(consentSettings);
    Platform::AnalyticsService::SetCurrent(&analyticsService);
    Platform::AdMediation::SetCurrent(&adMediation);
    Platform::ConsentSdk::SetCurrent(&consentSdk);
    struct ReleaseSdks {
        ~ReleaseSdks() {
            Pellucor::Quarnvane::DV::SetAdManager(nullptr);
            Platform::ConsentSdk::SetCurrent(nullptr);
            Platform::AdMediation::SetCurrent(nullptr);
            Platform::AnalyticsService::SetCurrent(nullptr);
        }
    } releaseSdks;

    Pellucor::Quarnvane::LifetimeEventCrashReportLogger::ApplicationStarting();
    Engine::RuntimeSettings settings;
    if (options.fixedStep) settings.fixedDeltaTime = *options.fixedStep;
    // On the virtual clock the network takes no time: each frame waits for the requests in flight.
    if (!windowed) settings.httpSettleTimeout = std::chrono::milliseconds(15'000);
    // The device time starts now, or where --start-time says for a run that must repeat.
    const std::int64_t startTime = options.startTimeUtcMicros.value_or(Engine::SystemUtcUnixMicros());
    // A window runs on the real clock; everything else on the virtual one.
    std::unique_ptr<Engine::Clock> clock;
    if (windowed)
        clock = std::make_unique<Engine::RealClock>();
    else
        clock = std::make_unique<Engine::VirtualClock>(startTime);
    Engine::Runtime runtime(std::move(clock), settings);
    if (display)
        display->Install(runtime);
    else if (Engine::NullRenderBackend* null = runtime.GetSystem<Engine::RenderSystem>().nullBackend())
        null->recording = false;  // headless: nothing to see, nothing to keep
    Engine::Debug::Log("Device time starts at " +
                       Engine::DateTime::FromUnixTimeMicroseconds(startTime)
                           .SpecifyKind(Engine::DateTimeKind::Utc)
                           .ToString("O") +
                       " (--start-time repeats it).");
    InstallSoundBackend(runtime, options);
    // Without a sound device nobody hears the mix or reads it.
    Engine::NullAudioBackend* silent = runtime.GetSystem<Engine::AudioSystem>().nullBackend();
    if (silent) silent->recording = false;
    Pellucor::Quarnvane::SoundClips::SetSamplesHeard(!silent);  // nor are the clips decoded
    // What the analytics, crash-report, social and attribution stand-ins report: one JSON line each
    // in the save folder, stamped with the device clock (the virtual one repeats headless runs).
    Platform::TelemetrySink telemetry(Engine::Files::SavePath(Platform::TelemetrySink::kFileName),
                                      [&runtime] { return runtime.clock().UtcUnixMicros(); });
    Platform::TelemetrySink::SetCurrent(&telemetry);
    Engine::Random::InitState(options.seed ? static_cast<int>(*options.seed)
                                           : static_cast<int>(runtime.clock().UtcUnixMicros()));

    namespace Content = Pellucor::Quarnvane::Content;
    using Pellucor::Quarnvane::DV;
    Engine::AssetStore& store = Engine::AssetStore::Current();
    Content::RegisterAssetTypes(store);
    const std::string assets = DataDir(options) + "/assets";
    if (Engine::AssetLoadError e = store.LoadFolder(assets)) {
        std::fprintf(stderr, "quarnvane: cannot start: %s\n", e.ToString().c_str());
        return 1;
    }

    // The string table; a malformed file stops the start with its file, line and entry.
    try {
        Pellucor::Quarnvane::Localization::LocalizationStartup::Start(DataDir(options) + "/localization");
    } catch (const Engine::StringTableError& e) {
        std::fprintf(stderr, "quarnvane: cannot start: %s\n", e.what());
        return 1;
    }

    // Remote configuration is served from the data folder's file.
    DV::SetRemoteConfigService(
        std::make_unique<Platform::RemoteConfigServiceLocal>(DataDir(options) + "/remote-config.json"));

    OnlineServices online;
    if (std::string onlineError; !online.Start(options, runtime.clock(), &onlineError)) {
        std::fprintf(stderr, "quarnvane: cannot start the local services: %s\n", onlineError.c_str());
        return 1;
    }

    Content::RegisterScenes(runtime.scenes(), DataDir(options));
    runtime.scenes().LoadScene(Content::kBootSceneName);
    bool booted = false;
    Pellucor::Quarnvane::Callback<> onBooted(&runtime, "booted", [&booted] { booted = true; });
    Pellucor::Quarnvane::Subscription bootedSubscription;
    if (auto* bootDone = DV::BootstrapDoneChannel();
        bootDone && (options.untilBoot || options.signIn || !options.quickRaceScene.empty()))
        bootedSubscription = bootDone->OnEventRaised.Subscribe(onBooted);
    std::unique_ptr<QuickRace> quickRace;
    if (!options.quickRaceScene.empty())
        quickRace = std::make_unique<QuickRace>(
            QuickRace::Options{options.quickRaceScene, options.autodrive, options.practice});
    bool quickRaceStarted = false;
    // --sign-in(-as): the device's sign-in runs once the boot is done, before anything else; in a
    // window the stand-ins ask for the account in a dialog.
    if (windowed && !options.signInAs) Platform::SignInPrompt::SetChooser(&Platform::SignInDialog::Show);
    std::optional<Engine::Task<bool>> signIn;
    auto signInPending = [&] {
        if (!booted || !options.signIn) return false;
        if (!signIn) signIn = online.SignIn();
        return !signIn->IsCompleted();
    };

    // The controller's rumble runs on the frame's unscaled clock: patterns loop and end. The
    // haptics service is chosen before the loop and stays.
    auto* rumble = dynamic_cast<Platform::LocalHaptics*>(&Platform::HapticsLibrary::Current());
    long long frame = 0;
    bool screenshotWritten = false, stoppedForScreenshot = false;
    auto writeScreenshot = [&] {
        if (options.screenshotPath.empty() || screenshotWritten) return;
        screenshotWritten = true;
        std::string error;
        if (!display)
            Engine::Debug::LogError("No screenshot: nothing is rendered without a display.");
        else if (display->WriteScreenshot(options.screenshotPath, error))
            Engine::Debug::Log("Wrote the screenshot of frame " + std::to_string(frame) + " to " +
                               options.screenshotPath);
        else
            Engine::Debug::LogError("Cannot write the screenshot " + options.screenshotPath + ": " + error);
    };
    while (!runtime.quitRequested() && (!options.frames || frame < *options.frames)) {
        // Closing the window quits as the application would.
        if (display && !display->BeginFrame(runtime)) {
            runtime.Quit();
            break;
        }
        runtime.StepFrame();
        ++frame;
        if (rumble) rumble->Tick(Engine::Time::unscaledTime());
        if (display) display->EndFrame();
        if (options.screenshotFrame && frame == *options.screenshotFrame) {
            writeScreenshot();
            stoppedForScreenshot = true;
            runtime.Quit();
            break;
        }
        if (signInPending()) continue;
        if (quickRace) {
            if (booted && !quickRaceStarted) {
                quickRaceStarted = true;
                quickRace->Start();
            }
            quickRace->Tick();
            if (quickRace->done()) runtime.Quit();
        } else if (booted) {
            runtime.Quit();
        }
    }
    writeScreenshot();
    bootedSubscription.Reset();
    Engine::PreferenceStore::Current().Save();
    Engine::BackgroundWriter::Flush();  // the records saved so far are on disk before the program ends
    Engine::Debug::Log("Stopped after " + std::to_string(frame) + " frames.");
    if (quickRace && stoppedForScreenshot) {
        Engine::Debug::Log("Stopped at the screenshot frame, before the race's end.");
        quickRace.reset();
        return 0;
    }
    if (quickRace) {
        int code = quickRace->exitCode();
        if (!quickRace->error().empty())
            std::fprintf(stderr, "quarnvane: quick race: %s\n", quickRace->error().c_str());
        else if (code != 0)
            std::fprintf(stderr, "quarnvane: quick race: the race ended without its result\n");
        quickRace.reset();
        return code;
    }
    return 0;
}

}  // namespace Quarnvane::App
