#pragma once
// The garage screen.
// Minimal for now: only the section enum that the garage-screen channel carries.
#include "engine/core/Component.h"
#include "engine/serialization/Enum.h"

namespace Pellucor::Quarnvane::UI {

class GarageMenu : public Engine::Behaviour {
public:
    enum class GarageSection { Normal = 0, FuelSelection = 1, CarPartSelection = 2, CarSelection = 3 };
};
ENGINE_ENUM(GarageMenu::GarageSection, Normal, FuelSelection, CarPartSelection, CarSelection)

}  // namespace Pellucor::Quarnvane::UI
