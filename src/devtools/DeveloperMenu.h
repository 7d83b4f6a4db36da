#pragma once
// The developer switches and the cheat answers of a race.
//
// Developer switches are device preferences whose keys begin with "DEBUG_". They are honoured only
// in Alpha builds: in Beta and Release every reader below answers as if the key were absent, so a
// preference can never skip a payment or a check there. Screens read the switches through this
// class, never the preference store directly.
//
// In Alpha builds the menu also has a small developer panel (F1, or Open()) to flip the switches.
// The panel is a developer aid outside the game's screens, so isEnabled stays false and the track
// and lap overrides, which only apply while it is true, never do.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/BuildInfo.h"
#include "core/ObjectSingleton.h"
#include "engine/input/Key.h"

namespace Pellucor::Quarnvane {

class DeveloperMenu : public ObjectSingleton<DeveloperMenu> {
public:
    static constexpr const char* TypeName = "DeveloperMenu";
    using BuildType = BuildInfo::BuildType;

    static constexpr std::string_view kSwitchPrefix = "DEBUG_";
    // Scene name of a track to race instead of the randomly picked one (text).
    static inline const std::string debugTrackKey = "DEBUG_TRACK";
    // Lap count that replaces the track's laps (integer).
    static inline const std::string debugLapKey = "DEBUG_LAP";
    // Non-zero: races from the track screen are practice races; present at all: the zone screen
    // treats the entry fee as affordable (integer).
    static inline const std::string debugPracticeModeKey = "DEBUG_practise";
    // The finish of the race counts as cheated (1 or 0).
    static inline const std::string debugCheatedFinishKey = "DEBUG_CHEATED_FINISH";

    // ---- the switch rule ----
    static bool IsDeveloperSwitch(std::string_view key);
    // Keys that are not developer switches are always honoured; developer switches only in Alpha.
    static bool IsHonoured(std::string_view key, BuildType buildType = BuildInfo::buildType);
    static bool HasSwitch(const std::string& key, BuildType buildType = BuildInfo::buildType);
    static int GetSwitchInt(const std::string& key, int defaultValue = 0,
                            BuildType buildType = BuildInfo::buildType);
    static std::string GetSwitchString(const std::string& key, const std::string& defaultValue = {},
                                       BuildType buildType = BuildInfo::buildType);

    // The practice switch as the track screen (non-zero value) and the zone screen (the key exists)
    // read it.
    static bool isPracticeMode(BuildType buildType = BuildInfo::buildType);
    static bool hasPracticeModeSwitch(BuildType buildType = BuildInfo::buildType);
    // Sets the value 1, or removes the key, and saves the preferences. Alpha builds only.
    static void SetPracticeMode(bool on);
    // The track and lap overrides; only while isEnabled, so none.
    static std::optional<std::string> debugTrack();
    static std::optional<int> debugLap();

    // The stored finish-cheat flag (false when absent), Alpha builds only.
    static bool isCheatingFinish() { return IsCheatingFinish(BuildInfo::buildType); }
    static bool IsCheatingFinish(BuildType buildType);
    // Stores the flag as 1 or 0 and saves the preferences; Alpha builds only.
    static void SetIsCheatingFinish(bool value);

    // A boost-fill multiplier below 1 counts as a cheat: the drift boost's stored default in every
    // build, the remote value in Alpha builds. A value that is not given is skipped.
    static bool isCheatingBoost();
    static bool IsCheatingBoost(BuildType buildType, std::optional<float> defaultBoostFillTimeMultiplier,
                                std::optional<float> remoteBoostFillTimeMultiplier);
    // Where the two multipliers come from; set by the drift boost and the remote configuration.
    // Unset sources are skipped.
    static inline std::function<float()> defaultBoostFillTimeMultiplierSource;
    static inline std::function<float()> remoteBoostFillTimeMultiplierSource;

    // The game's own developer-menu screen does not exist.
    static constexpr bool isEnabled() { return false; }

    // ---- the developer panel (Alpha builds) ----
    enum class Page { Closed, Main, Switches, Status };
    static constexpr Engine::Key kPanelKey = Engine::Key::F1;
    static constexpr const char* kPanelTitle = "Developer menu";
    static constexpr bool CanOpenPanel(BuildType buildType) { return BuildInfo::IsAlpha(buildType); }

    Page page() const { return page_; }
    bool isOpen() const { return page_ != Page::Closed; }
    // Opens the panel at `page` (Main for Closed); false, and it stays closed, outside Alpha builds.
    bool Open(Page page = Page::Main);
    void Close() { page_ = Page::Closed; }
    void TogglePanel();

    void Update() override;
    void OnGUI() override;

private:
    void DrawMain();
    void DrawSwitches();
    void DrawStatus();

    Page page_ = Page::Closed;
};

}  // namespace Pellucor::Quarnvane
