/*
 * Keeps one table of meshes by address for the whole program.
 */
#include "race/car/CarColliderMeshes.h"

namespace Pellucor::Quarnvane::Game {

std::map<std::string, Engine::MeshPtr>& CarColliderMeshes::Catalogue() {
    // Created on first use, so registering works even during static initialisation.
    static std::map<std::string, Engine::MeshPtr> catalogue;
    return catalogue;
}

void CarColliderMeshes::Register(const std::string& address, Engine::MeshPtr mesh) {
    // Registering an address again replaces its mesh.
    Catalogue()[address] = std::move(mesh);
}

Engine::MeshPtr CarColliderMeshes::Find(const std::string& address) {
    auto it = Catalogue().find(address);
    return it == Catalogue().end() ? nullptr : it->second;
}

void CarColliderMeshes::Clear() {
    Catalogue().clear();
}

}  // namespace Pellucor::Quarnvane::Game
