#pragma once
// A soft dark patch on the ground under a car or a prop: our renderer casts no shadows, and a
// thing without one seems to float. A shadow that follows a moving target finds the ground under
// it after every frame, lies flat on it and shrinks as the target rises; a still one is placed once
// by whoever makes it. Drawn only: it has no collider.
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Mesh.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"

namespace Engine {
class GameObject;
class MeshRenderer;
class Transform;
}  // namespace Engine

namespace Pellucor::Quarnvane::Utils {

class BlobShadow : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> target;  // followed; none for a still shadow
    float width = 2.0f, length = 4.0f;      // metres across and along the target's forward
    Engine::LayerMask groundMask;
    float fadeHeight = 4.0f;  // metres above the ground at which the shadow is gone

    // A flat object under `parent` that draws the patch, `width` by `length` metres.
    static Engine::GameObject* Create(Engine::Transform* parent, float width, float length);
    // The patch's mesh (a unit square in x and z, facing up) and its material (blended, dark).
    static Engine::MeshPtr Mesh();
    static Engine::MaterialPtr SharedMaterial();

    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::MeshRenderer> renderer_;
};

}  // namespace Pellucor::Quarnvane::Utils
