#pragma once
// Low-poly meshes of the car models: shaped boxes and wheels, flat-shaded. Texture coordinates
// project every face onto the car's side (u along the car, v up it) so paint patterns and sponsor
// decals run across the whole body; glass faces get 0..1 each, upright and unmirrored seen from
// outside, so every window shows the whole window decal the right way round.
#include "content/cars/CarModelData.h"
#include "engine/core/Mesh.h"

namespace Pellucor::Quarnvane::Content {

struct CarFrame {
    Engine::Vector3 bodyCenter;
    Engine::Vector3 bodyHalf{1, 1, 1};

    Engine::Vector3 Point(Engine::Vector3 share) const {
        return {bodyCenter.x + share.x * bodyHalf.x, bodyCenter.y + share.y * bodyHalf.y,
                bodyCenter.z + share.z * bodyHalf.z};
    }
};

class CarMeshes {
public:
    // Adds the piece (and its mirror image when it asks for one) to `mesh`.
    static void AddPiece(Engine::Mesh& mesh, const CarPiece& piece, const CarFrame& frame, bool faceUv);
    // A tyre, rim and spokes of a wheel kit for a wheel of `radius`, its outer face towards +x
    // (outward = 1) or -x (-1); `segments` rounds the tyre.
    static Engine::MeshPtr Tyre(float radius, const CarWheelKit& kit, int segments);
    static Engine::MeshPtr Rim(float radius, const CarWheelKit& kit, float outward, int segments);
};

}  // namespace Pellucor::Quarnvane::Content
