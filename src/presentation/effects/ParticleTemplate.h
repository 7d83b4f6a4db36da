#pragma once
// A designer's particle effect: a named builder that makes one instance (an object with a particle
// system, maybe with child systems) under a parent. Pools and trails key on the template's identity.
#include <functional>
#include <memory>
#include <string>

namespace Engine {
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {

struct ParticleTemplate {
    std::string name;
    // Builds one instance under `parent`, not playing, and returns its root system.
    std::function<Engine::ParticleSystem*(Engine::Transform* parent)> build;

    Engine::ParticleSystem* Instantiate(Engine::Transform* parent) const {
        return build ? build(parent) : nullptr;
    }
};

using ParticleTemplatePtr = std::shared_ptr<const ParticleTemplate>;

}  // namespace Pellucor::Quarnvane
