#pragma once
// The designer's particle effects (data/effects/particles.json): dust, gravel, snow and water
// trails, drift smoke, boost flames, impact sparks and landing bursts, each a named template that
// builds a particle system drawn as soft camera-facing quads. Also what a race car carries of them:
// the effect spawner with every effect type, and the haptics.
#include <string>

#include "presentation/effects/ParticleTemplate.h"

namespace Pellucor::Quarnvane::Game {
class CarController;
}

namespace Pellucor::Quarnvane::Content {

// Loads the templates from `path` (again: replaces them); false with a warning when the file
// cannot be read, and then no template exists.
bool LoadEffectTemplates(const std::string& path);
// The template of the name, or null (unknown names, or nothing loaded).
ParticleTemplatePtr EffectTemplate(const std::string& name);

// Puts the effect spawner (every trail, landing, impact and smoke effect of the templates) on the
// car's object and the boost flames on its drift boost when it has none; with `haptics` also the
// vibration, which only the local player's car carries (the phone has one motor).
void AddCarEffects(Game::CarController& car, bool haptics);

}  // namespace Pellucor::Quarnvane::Content
