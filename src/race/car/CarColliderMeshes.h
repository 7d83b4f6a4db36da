#pragma once
// The chassis collider meshes of the cars, by the address a car definition names them with
// (`colliderMesh`). Content fills the catalogue when it registers the car templates.
#include <map>
#include <string>

#include "engine/core/Mesh.h"

namespace Pellucor::Quarnvane::Game {

class CarColliderMeshes {
public:
    static void Register(const std::string& address, Engine::MeshPtr mesh);
    // The mesh of the address, or null when none is registered.
    static Engine::MeshPtr Find(const std::string& address);
    static void Clear();

private:
    static std::map<std::string, Engine::MeshPtr>& Catalogue();
};

}  // namespace Pellucor::Quarnvane::Game
