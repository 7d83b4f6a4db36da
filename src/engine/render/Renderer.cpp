/*
 * Keeps a renderer's material slots and records which of them hold its own copies. The slots own
 * materials through shared pointers; `own_` holds bare addresses that are compared and not
 * dereferenced. Replacing slots therefore prunes `own_`, or a freed address could later match an
 * unrelated material. material() and materials() can change slots, so they are not plain getters.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

void Renderer::PruneOwn() {
    std::erase_if(own_, [this](const Material* m) {
        return std::none_of(sharedMaterials_.begin(), sharedMaterials_.end(),
                            [m](const MaterialPtr& p) { return p.get() == m; });
    });
}

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (sharedMaterials_.empty())
        sharedMaterials_.push_back(std::move(material));
    else
        sharedMaterials_[0] = std::move(material);
    PruneOwn();
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    sharedMaterials_ = std::move(materials);
    PruneOwn();
}

bool Renderer::HasOwnMaterial(int index) const {
    if (index < 0 || index >= static_cast<int>(sharedMaterials_.size())) return false;
    const Material* m = sharedMaterials_[static_cast<size_t>(index)].get();
    return m && std::find(own_.begin(), own_.end(), m) != own_.end();
}

MaterialPtr Renderer::material() {
    if (sharedMaterials_.empty() || !sharedMaterials_[0]) return nullptr;
    // Once the slot holds the copy this test fails, so later calls return the same pointer instead
    // of cloning again.
    if (!HasOwnMaterial(0)) {
        auto copy = std::make_shared<Material>(*sharedMaterials_[0]);
        copy->name = sharedMaterials_[0]->name + " (Instance)";
        own_.push_back(copy.get());
        sharedMaterials_[0] = std::move(copy);
    }
    return sharedMaterials_[0];
}

void Renderer::SetMaterial(MaterialPtr material) {
    // The address is read before the move, which leaves `material` null.
    const Material* raw = material.get();
    SetSharedMaterial(std::move(material));
    if (raw) own_.push_back(raw);
}

std::vector<MaterialPtr> Renderer::materials() {
    for (size_t i = 0; i < sharedMaterials_.size(); ++i) {
        // Two slots sharing one material get two separate copies, because replacing the first
        // pointer leaves the second slot on the original.
        if (!sharedMaterials_[i] || HasOwnMaterial(static_cast<int>(i))) continue;
        auto copy = std::make_shared<Material>(*sharedMaterials_[i]);
        copy->name = sharedMaterials_[i]->name + " (Instance)";
        own_.push_back(copy.get());
        sharedMaterials_[i] = std::move(copy);
    }
    return sharedMaterials_;
}

void Renderer::SetMaterials(std::vector<MaterialPtr> materials) {
    SetSharedMaterials(std::move(materials));
    for (auto& m : sharedMaterials_)
        if (m) own_.push_back(m.get());
}

Bounds Renderer::bounds() const {
    const Transform* t = transform();
    return Bounds(t ? t->position() : Vector3::zero(), Vector3::zero());
}

Bounds Renderer::TransformBounds(const Matrix4x4& m, Vector3 mn, Vector3 mx) {
    Bounds b;
    // Rotation can make any corner the extreme one, so all eight are transformed. The bits of `i`
    // pick max over min: i = 5 (binary 101) takes max x, min y, max z.
    for (int i = 0; i < 8; ++i) {
        Vector3 corner{(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
        Vector3 w = m.MultiplyPoint3x4(corner);
        if (i == 0)
            b = Bounds(w, Vector3::zero());
        else
            b.Encapsulate(w);
    }
    return b;
}

void Renderer::OnEnable() {
    RenderSystem::Get().Register(this);
}

void Renderer::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Unregister(this);
}

}  // namespace Engine
