#include "race/loading/TrackSetup.h"

#include <functional>

#include "engine/core/GameObject.h"
#include "hub/assets/Variables.h"
#include "race/loading/TrackSetupVariable.h"

namespace Pellucor::Quarnvane::Game {

TrackSetup* TrackSetup::Published() {
    TrackSetupVariable* variable = DVAssets::TrackSetup();
    return variable ? variable->value.get() : nullptr;
}

TrackNavigation* TrackSetup::CreateNavigation() {
    ownNavigation_ = std::make_unique<TrackNavigation>();
    Navigation = ownNavigation_.get();
    return Navigation;
}

void TrackSetup::UpdateSkybox() {
    // The engine's scene settings carry no sky material, so the environment lighting has nothing to
    // be refreshed from; the rotated sky is never shown either. Only the call is recorded.
    ++skyboxRefreshCount;
}

bool TrackSetup::Equals(const TrackSetup* other) const {
    if (!other || !other->IsAlive()) return false;
    if (other == this) return true;
    return other->Name == Name;
}

bool TrackSetup::Equals(const Engine::Object* other) const {
    return Equals(dynamic_cast<const TrackSetup*>(other));
}

std::int32_t TrackSetup::GetHashCode() const {
    // Unsigned arithmetic wraps; the result is the low 32 bits.
    auto h32 = [](std::size_t h) { return static_cast<std::uint32_t>(h ^ (h >> 32)); };
    std::uint32_t sum = 0;
    sum += h32(std::hash<std::string>{}(gameObject() ? gameObject()->name : name));
    sum += h32(std::hash<const void*>{}(Navigation));
    sum += h32(std::hash<const void*>{}(&StartPositions));
    sum += h32(std::hash<const void*>{}(&NoSpawnZones));
    sum += static_cast<std::uint32_t>(LapCount);
    return static_cast<std::int32_t>(sum);
}

}  // namespace Pellucor::Quarnvane::Game
