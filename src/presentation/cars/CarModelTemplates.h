#pragma once
// The car models by address (a car definition's carVisualsModel): each address names a builder
// that makes a fresh model under a parent. The designer's side registers them at start-up.
#include <functional>
#include <string>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane {

class CarModelTemplates {
public:
    using Builder = std::function<Engine::GameObject*(Engine::Transform* parent)>;

    static void Register(const std::string& address, Builder builder);
    static bool Has(const std::string& address);
    // A new model under `parent`; null when the address names no model.
    static Engine::GameObject* Instantiate(const std::string& address, Engine::Transform* parent);
    static void Clear();
};

}  // namespace Pellucor::Quarnvane
