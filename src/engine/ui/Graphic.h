#pragma once
// Base of everything drawn in a canvas. Pointer events hit graphics that are raycast targets.
#include "engine/math/Color.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Material.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class Graphic : public UIBehaviour {
public:
    Color color = Color::white();
    // Drawn with this material's shader and values instead of the default UI shader; the
    // graphic's texture stands in for its main texture. Null: the default.
    MaterialPtr material;
    bool raycastTarget = true;
    // Shrinks (positive) or grows (negative) the area that pointer events hit: left, bottom, right, top.
    Vector4 raycastPadding{};

    // Set by selectable transitions; multiplies the colour.
    Color tint = Color::white();
    // Shown amount, set by controls such as a toggle's check mark; multiplies the alpha.
    float canvasAlpha = 1.0f;

    // The colour it is drawn with: colour × tint, alpha also × canvasAlpha × the canvas groups' alpha.
    Color drawColor() const;

    // True when the screen point lies in the (padded) rectangle and passes the masks above.
    virtual bool Raycast(Vector2 screenPoint) const;
    // The same for a ray in world space (a world-space canvas's camera ray), hit-tested in the
    // rectangle's plane; `distance` is how far along the ray it was hit.
    virtual bool Raycast(const Ray& ray, float& distance) const;
};

}  // namespace Engine
