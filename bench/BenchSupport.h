#pragma once
// What the benchmark programs share: the data folder and a gently rolling ground mesh.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Mesh.h"
#include "engine/io/DataDir.h"

namespace BenchSupport {

// QV_TEST_DATA or QV_DATA when set, else the data folder the build knows.
inline std::string DataDir() {
    for (const char* name : {"QV_TEST_DATA", "QV_DATA"})
        if (const char* env = std::getenv(name); env && *env) return env;
    return Engine::DefaultDataDir();
}

// A square of `size` metres in `cells` × `cells` quads whose height rolls by up to `height`.
inline Engine::MeshPtr GroundMesh(int cells, float height, float size = 400.0f) {
    const float step = size / static_cast<float>(cells);
    auto mesh = std::make_shared<Engine::Mesh>("Ground");
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            const float px = -0.5f * size + step * static_cast<float>(x);
            const float pz = -0.5f * size + step * static_cast<float>(z);
            mesh->vertices.push_back({px, height * std::sin(px * 0.15f) * std::cos(pz * 0.11f), pz});
        }
    auto index = [cells](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            mesh->triangles.insert(mesh->triangles.end(), {index(x, z), index(x, z + 1), index(x + 1, z)});
            mesh->triangles.insert(mesh->triangles.end(),
                                   {index(x + 1, z), index(x, z + 1), index(x + 1, z + 1)});
        }
    return mesh;
}

}  // namespace BenchSupport
