#pragma once
// Shared variable: the settings component of the loaded track (or garage) scene. It holds the
// component weakly, so it reads as none once the scene is gone. Two setups count as equal when they
// are the same component or have the same Name; none equals only none. A new setup with the current
// one's Name therefore neither replaces it nor notifies. Its text is the setup's Name, empty without
// a setup.
#include "core/variables/Variable.h"
#include "engine/assets/Asset.h"
#include "engine/core/Object.h"
#include "race/loading/TrackSetup.h"

namespace Pellucor::Quarnvane {

template <>
struct VariableEquality<Engine::Ref<Game::TrackSetup>> {
    static bool Equals(const Engine::Ref<Game::TrackSetup>& a, const Engine::Ref<Game::TrackSetup>& b) {
        const Game::TrackSetup* x = a.get();
        const Game::TrackSetup* y = b.get();
        return x == y || (x && x->Equals(y));
    }
};

class TrackSetupVariable
    : public Engine::AssetOf<TrackSetupVariable, Variable<Engine::Ref<Game::TrackSetup>>> {
public:
    using Variable<Engine::Ref<Game::TrackSetup>>::ToString;
    std::string ToString() const override { return value ? value->Name : std::string(); }
    std::string ToString(std::string_view) const override { return ToString(); }
    std::string ToString(const FormatProvider&) const override { return ToString(); }
    std::string ToString(std::string_view, const FormatProvider&) const override { return ToString(); }
};

}  // namespace Pellucor::Quarnvane
