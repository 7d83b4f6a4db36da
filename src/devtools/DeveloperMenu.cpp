/*
 * Answers whether developer switches and cheats apply, and draws a small window to change them.
 * The readers pass through IsHonoured, which decides from the key and the build type before a
 * stored preference counts; the setters check the build themselves. The window is a state machine
 * on page_: Update toggles it by key, OnGUI draws the current page, and the page functions move
 * page_ on. Toggles read the present state afresh on each draw, so the window holds no copies that
 * could go stale.
 */
#include "devtools/DeveloperMenu.h"

#include "core/util/PrefsUtil.h"
#include "devtools/DebugFPSCounter.h"
#include "devtools/PelluGui.h"
#include "engine/core/Runtime.h"
#include "engine/gui/Gui.h"
#include "engine/input/InputSystem.h"
#include "engine/io/PlayerPrefs.h"
#include "ui/framework/widgets/FrameTimingGraph.h"

namespace Pellucor::Quarnvane {

namespace G = Engine::Gui;
using Pellucor::Gui::PelluGui;

// ---- the switch rule ----

bool DeveloperMenu::IsDeveloperSwitch(std::string_view key) {
    return key.starts_with(kSwitchPrefix);
}

bool DeveloperMenu::IsHonoured(std::string_view key, BuildType buildType) {
    // In a Release build "DEBUG_LAP" is refused while a key without the prefix passes; in Alpha
    // both pass.
    return !IsDeveloperSwitch(key) || BuildInfo::IsAlpha(buildType);
}

bool DeveloperMenu::HasSwitch(const std::string& key, BuildType buildType) {
    // The build rule comes first, so a refused switch is reported missing without a look at the
    // store.
    return IsHonoured(key, buildType) && Engine::PlayerPrefs::HasKey(key);
}

int DeveloperMenu::GetSwitchInt(const std::string& key, int defaultValue, BuildType buildType) {
    return IsHonoured(key, buildType) ? Engine::PlayerPrefs::GetInt(key, defaultValue) : defaultValue;
}

std::string DeveloperMenu::GetSwitchString(const std::string& key, const std::string& defaultValue,
                                           BuildType buildType) {
    return IsHonoured(key, buildType) ? Engine::PlayerPrefs::GetString(key, defaultValue) : defaultValue;
}

bool DeveloperMenu::isPracticeMode(BuildType buildType) {
    return GetSwitchInt(debugPracticeModeKey, 0, buildType) != 0;
}

bool DeveloperMenu::hasPracticeModeSwitch(BuildType buildType) {
    return HasSwitch(debugPracticeModeKey, buildType);
}

void DeveloperMenu::SetPracticeMode(bool on) {
    if (!BuildInfo::IsAlpha()) return;
    // Turning off removes the key instead of writing 0, because hasPracticeModeSwitch asks only
    // whether the key exists and would still say yes to a stored 0.
    if (on)
        Engine::PlayerPrefs::SetInt(debugPracticeModeKey, 1);
    else
        Engine::PlayerPrefs::DeleteKey(debugPracticeModeKey);
    Engine::PlayerPrefs::Save();
}

std::optional<std::string> DeveloperMenu::debugTrack() {
    // The presence test keeps "not set" apart from a stored empty text, which would be returned as
    // a value.
    if (!isEnabled() || !HasSwitch(debugTrackKey)) return std::nullopt;
    return GetSwitchString(debugTrackKey);
}

std::optional<int> DeveloperMenu::debugLap() {
    if (!isEnabled() || !HasSwitch(debugLapKey)) return std::nullopt;
    return GetSwitchInt(debugLapKey);
}

bool DeveloperMenu::IsCheatingFinish(BuildType buildType) {
    // PrefsUtil reads the flag here instead of GetSwitchInt, so the build rule has to be applied
    // explicitly.
    return IsHonoured(debugCheatedFinishKey, buildType) &&
           Utils::PrefsUtil::GetBool(debugCheatedFinishKey, false);
}

void DeveloperMenu::SetIsCheatingFinish(bool value) {
    if (!BuildInfo::IsAlpha()) return;
    Utils::PrefsUtil::SetBool(debugCheatedFinishKey, value);
    Utils::PrefsUtil::Save();
}

bool DeveloperMenu::isCheatingBoost() {
    std::optional<float> byDefault, byRemote;
    // Calling an empty std::function throws, so each source is tested first and a missing one
    // leaves its optional empty.
    if (defaultBoostFillTimeMultiplierSource) byDefault = defaultBoostFillTimeMultiplierSource();
    if (remoteBoostFillTimeMultiplierSource) byRemote = remoteBoostFillTimeMultiplierSource();
    return IsCheatingBoost(BuildInfo::buildType, byDefault, byRemote);
}

bool DeveloperMenu::IsCheatingBoost(BuildType buildType, std::optional<float> defaultBoostFillTimeMultiplier,
                                    std::optional<float> remoteBoostFillTimeMultiplier) {
    // The comparison is strict: 0.5 counts as a cheat, exactly 1 does not. This test precedes the
    // build check because it holds in every build.
    if (defaultBoostFillTimeMultiplier && *defaultBoostFillTimeMultiplier < 1.0f) return true;
    return BuildInfo::IsAlpha(buildType) && remoteBoostFillTimeMultiplier &&
           *remoteBoostFillTimeMultiplier < 1.0f;
}

// ---- the developer panel ----

bool DeveloperMenu::Open(Page page) {
    if (!CanOpenPanel(BuildInfo::buildType)) return false;
    // Closed is mapped to Main so that a true result means the panel really is open. Calling this
    // on an open panel just switches the page.
    page_ = page == Page::Closed ? Page::Main : page;
    return true;
}

void DeveloperMenu::TogglePanel() {
    if (isOpen())
        Close();
    else
        Open();
}

void DeveloperMenu::Update() {
    if (!CanOpenPanel(BuildInfo::buildType)) return;
    Engine::Runtime* rt = Engine::Runtime::Current();
    // Without a runtime or an input system there is no key to read, and the frame passes without
    // effect.
    Engine::InputSystem* input = rt ? rt->FindSystem<Engine::InputSystem>() : nullptr;
    if (input && input->keyboard().WasPressedThisFrame(kPanelKey)) TogglePanel();
}

void DeveloperMenu::OnGUI() {
    if (!isOpen()) return;
    // Open already refuses other builds; this second gate closes the panel instead of drawing it
    // should page_ be set regardless.
    if (!CanOpenPanel(BuildInfo::buildType)) {
        Close();
        return;
    }
    bool open = true;
    if (G::BeginWindow(kPanelTitle, {20, 20, 360, 420}, &open)) {
        // The page is picked once per call, so a button that changes page_ takes effect at the
        // next OnGUI.
        switch (page_) {
            case Page::Main:
                DrawMain();
                break;
            case Page::Switches:
                DrawSwitches();
                break;
            case Page::Status:
                DrawStatus();
                break;
            case Page::Closed:
                break;
        }
    }
    // Called whether or not BeginWindow returned true; keep the pair matched when adding an early
    // exit.
    G::EndWindow();
    if (!open) Close();
}

void DeveloperMenu::DrawMain() {
    PelluGui::Label("Quarnvane " + BuildInfo::versionAndBuild + " (" +
                    std::string(Engine::EnumToString(BuildInfo::buildType)) + ")");
    if (PelluGui::Button("Switches")) page_ = Page::Switches;
    if (PelluGui::Button("Status")) page_ = Page::Status;
    if (PelluGui::Button("Close")) Close();
}

void DeveloperMenu::DrawSwitches() {
    const bool practice = isPracticeMode();
    // Toggle returns the value after input, so the setter runs, and preferences are saved, only
    // when the user changed it and not on every draw.
    if (PelluGui::Toggle("Practice races", practice) != practice) SetPracticeMode(!practice);
    const bool finish = isCheatingFinish();
    if (PelluGui::Toggle("Cheated finish", finish) != finish) SetIsCheatingFinish(!finish);
    // The counter itself is the state: closing it by other means shows here at the next draw.
    const bool fps = DebugFPSCounter::HasInstance();
    if (PelluGui::Toggle("Frame-rate counter", fps) != fps) {
        if (fps)
            DebugFPSCounter::HideFPS();
        else
            DebugFPSCounter::ShowFPS();
    }
    const bool graph = FrameTimingGraph::instance() != nullptr;
    if (PelluGui::Toggle("Frame-time graph", graph) != graph) FrameTimingGraph::Toggle();
    if (PelluGui::Button("Back")) page_ = Page::Main;
}

void DeveloperMenu::DrawStatus() {
    auto yesNo = [](bool b) { return b ? std::string("yes") : std::string("no"); };
    PelluGui::Label("Finish cheat: " + yesNo(isCheatingFinish()));
    // Looks at the multiplier sources, not at a switch, so this page has no matching toggle on the
    // Switches page.
    PelluGui::Label("Boost cheat: " + yesNo(isCheatingBoost()));
    PelluGui::Label("Practice races: " + yesNo(isPracticeMode()));
    if (PelluGui::Button("Back")) page_ = Page::Main;
}

}  // namespace Pellucor::Quarnvane
