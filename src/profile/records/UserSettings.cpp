/*
 * Applies the player's settings to the engine and to other modules, and keeps the record of seen
 * car popups and the current lineup. Calls to other modules go through one set of hooks shared by
 * all settings objects, and a hook that is not set is skipped. SetSeenPopupForCar asks for a save
 * itself, while SetControlType leaves that to its caller.
 */
#include "profile/records/UserSettings.h"

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/logging/Log.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Shader.h"
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane {

namespace {

UserSettings::Hooks& HookStore() {
    // Built on first use, so hooks can be set even while other static objects are still being
    // constructed.
    static UserSettings::Hooks hooks;
    return hooks;
}

std::string ToLower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The car whose popup counts as seen from the start.
constexpr CarName kStartingCar = CarName::Falcon;

}  // namespace

void UserSettings::SetHooks(Hooks hooks) {
    // Replaces the whole set: a hook left empty in the new set is gone, even if it was set before.
    HookStore() = std::move(hooks);
}
const UserSettings::Hooks& UserSettings::hooks() {
    return HookStore();
}

UserSettings UserSettings::DefaultSettings() {
    UserSettings settings;
    settings.seenPopupForNewCars = std::string(Engine::EnumName(kStartingCar));
    settings.controlSettings = {};
    settings.audioSettings = {};
    // Every slot is filled with a lineup, so the loop can use -> without a test.
    // numUnlockedDefaultLineups must not exceed numDefaultLineups.
    settings.lineups.emplace(numDefaultLineups, PlayerProfileRecords::Lineup{});
    for (int i = 0; i < numUnlockedDefaultLineups; ++i)
        (*settings.lineups)[static_cast<std::size_t>(i)]->isUnlocked = true;
    return settings;
}

// A stored 1 gives LOW and 2 gives NORMAL; a stored 0 gives -1, which is no named quality.
UserSettings::GraphicQuality UserSettings::graphicQuality() const {
    // Computed in 64 bits so that a damaged value cannot overflow.
    return static_cast<GraphicQuality>(static_cast<std::int64_t>(graphicQualityValue) - 1);
}

void UserSettings::ApplyQualitySettings() const {
    // Any stored value other than 1 selects "Baseline", including one outside the known qualities.
    const bool performanceMode = graphicQualityValue == 1;
    Engine::Shader::SetKeyword("PERFORMANCEMODE_ON", performanceMode);
    const std::string levelName = performanceMode ? "LowQuality" : "Baseline";
    const std::vector<std::string> names = Engine::QualitySettings::names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The engine takes an index, so the level is found by name. Without a match the level
        // stays as it was, though the shader keyword has already changed.
        if (names[i] == levelName) {
            Engine::QualitySettings::SetQualityLevel(static_cast<int>(i), true);
            return;
        }
    }
}

void UserSettings::ApplySelectedLanguage() const {
    if (hooks().selectLanguage) hooks().selectLanguage(language);
}

void UserSettings::SetControlType(ControlType controlType) {
    controlSettings.controlType = controlType;
    if (hooks().setInputControlType) hooks().setInputControlType(controlType);
    // Listeners run last, so they find the new type in the settings and the input hook already
    // called.
    if (OnChangeControlType.HasListeners()) OnChangeControlType.Invoke();
}

bool UserSettings::HasSeenPopupForCar(CarName carName) const {
    if (!seenPopupForNewCars || seenPopupForNewCars->empty()) return false;
    return ToLower(*seenPopupForNewCars).find(ToLower(std::string(Engine::EnumName(carName)))) !=
           std::string::npos;
}

void UserSettings::SetSeenPopupForCar(CarName carName) {
    if (HasSeenPopupForCar(carName)) return;
    // The starting car goes in first, so it still counts as seen once the text is no longer empty.
    if (!seenPopupForNewCars || seenPopupForNewCars->empty())
        seenPopupForNewCars = std::string(Engine::EnumName(kStartingCar));
    *seenPopupForNewCars += ",";
    *seenPopupForNewCars += Engine::EnumName(carName);
    if (hooks().saveSettings) hooks().saveSettings();
}

PlayerProfileRecords::Lineup* UserSettings::CurrentLineup() {
    // as_const picks the const overload; without it this method would call itself forever.
    return const_cast<PlayerProfileRecords::Lineup*>(std::as_const(*this).CurrentLineup());
}

const PlayerProfileRecords::Lineup* UserSettings::CurrentLineup() const {
    const std::size_t count = lineups ? lineups->size() : 0;
    if (currentLineupIndex < 0 || static_cast<std::size_t>(currentLineupIndex) >= count) {
        Log::Error("No lineup {0}: the settings hold {1}", currentLineupIndex, count);
        return nullptr;
    }
    const auto& slot = (*lineups)[static_cast<std::size_t>(currentLineupIndex)];
    // A valid index is not enough, since a slot within the list can itself be empty.
    if (!slot) {
        Log::Error("Lineup {0} is empty", currentLineupIndex);
        return nullptr;
    }
    return &*slot;
}

}  // namespace Pellucor::Quarnvane
