#pragma once
// Base of everything a camera draws. Materials: `sharedMaterials` are what the renderer draws with
// and may be shared with other renderers; material()/materials() give this renderer its own copy
// of a slot on first use (named "<name> (Instance)") and return that copy from then on, so changes
// stay on this renderer. SetMaterial stores a material as this renderer's own.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"

namespace Engine {

class Mesh;

enum class ShadowCastingMode { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

class Renderer : public Behaviour {
public:
    Renderer() { SetFrameCallbacks(false); }
    MaterialPtr sharedMaterial() const { return sharedMaterials_.empty() ? nullptr : sharedMaterials_[0]; }
    void SetSharedMaterial(MaterialPtr material);
    const std::vector<MaterialPtr>& sharedMaterials() const { return sharedMaterials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);

    // This renderer's own copy of the first slot (null without a material).
    MaterialPtr material();
    void SetMaterial(MaterialPtr material);
    std::vector<MaterialPtr> materials();
    void SetMaterials(std::vector<MaterialPtr> materials);
    // True when slot `index` holds a copy made by (or given to) this renderer.
    bool HasOwnMaterial(int index = 0) const;

    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
    int lightmapIndex = -1;                               // -1: not light-mapped
    Vector4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};  // (scale x, scale y, offset x, offset y)
    int sortingLayerID = 0;
    int sortingOrder = 0;
    bool isPartOfStaticBatch = false;  // its mesh is already in world space
    bool forceRenderingOff = false;

    // World-space box of what it draws.
    virtual Bounds bounds() const;
    // False when there is nothing to draw (no mesh, no points, no particles).
    virtual bool HasGeometry() const { return true; }
    virtual const Mesh* meshForDraw() const { return nullptr; }
    // Once per frame before the cameras cull, with the frame's scaled and unscaled time.
    virtual void PrepareFrame(float /*deltaTime*/, float /*unscaledDeltaTime*/) {}

    // Drawn by a camera in the last rendered frame.
    bool isVisible() const { return visible_; }

    // Subclasses that override these must call them.
    void OnEnable() override;
    void OnDisable() override;

protected:
    // World box around a local box seen through `localToWorld`.
    static Bounds TransformBounds(const Matrix4x4& localToWorld, Vector3 localMin, Vector3 localMax);

private:
    friend class RenderSystem;
    void PruneOwn();  // forget copies no longer in a slot
    std::vector<MaterialPtr> sharedMaterials_;
    std::vector<const Material*> own_;  // copies this renderer owns, by identity
    bool visible_ = false;
};

}  // namespace Engine
