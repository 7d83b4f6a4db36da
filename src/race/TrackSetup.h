#pragma once
// The settings component of a track (or garage) scene.
// Minimal for now: the name and the equality by name that the track-setup variable relies on.
#include <string>

#include "engine/core/Component.h"

namespace Pellucor::Quarnvane::Game {

class TrackSetup : public Engine::Behaviour {
public:
    std::string Name;

    // The same component, or another setup with the same name; never equal to none.
    bool Equals(const TrackSetup* other) const { return other && (other == this || other->Name == Name); }
};

}  // namespace Pellucor::Quarnvane::Game
