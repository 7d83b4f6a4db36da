#pragma once
// Simple meshes with normals and texture coordinates: boxes, planes and cylinders.
#include "engine/core/Mesh.h"
#include "engine/math/Vector3.h"

namespace Engine::Primitives {

// A box of `size` centred on `centre`, flat-shaded (four vertices per face).
MeshPtr Box(Vector3 size, Vector3 centre = Vector3::zero(), const std::string& name = "Box");
// A flat square of side `size` in the x-z plane, facing up.
MeshPtr Plane(float size, const std::string& name = "Plane");
// A cylinder along the x axis (a wheel), with caps.
MeshPtr Cylinder(float radius, float width, int segments = 16, const std::string& name = "Cylinder");

}  // namespace Engine::Primitives
