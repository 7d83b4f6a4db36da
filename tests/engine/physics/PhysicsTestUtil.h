#pragma once
// Scene builders shared by the physics tests: a runtime stepping one physics step per frame,
// ground meshes, bodies, and a component that records the physics messages it receives.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mesh.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine::PhysicsTest {

// A flat square grid of `cells` x `cells` quads at height `y`, `size` metres across, centred
// on the origin.
inline MeshPtr GridMesh(int cells, float size, float y = 0.0f) {
    auto mesh = std::make_shared<Mesh>("Grid");
    const float step = size / static_cast<float>(cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            mesh->vertices.push_back({-0.5f * size + step * static_cast<float>(x), y,
                                      -0.5f * size + step * static_cast<float>(z)});
    auto index = [cells](int x, int z) { return static_cast<std::uint32_t>(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            mesh->triangles.insert(mesh->triangles.end(), {index(x, z), index(x, z + 1), index(x + 1, z)});
            mesh->triangles.insert(mesh->triangles.end(),
                                   {index(x + 1, z), index(x, z + 1), index(x + 1, z + 1)});
        }
    return mesh;
}

// Records every physics message with the name of the other collider's object.
class ContactLog : public Behaviour {
public:
    struct Entry {
        std::string what;
        std::string other;
        Collision collision;
    };
    std::vector<Entry> entries;

    void OnTriggerEnter(Collider& c) override { Add("TriggerEnter", c); }
    void OnTriggerStay(Collider& c) override { Add("TriggerStay", c); }
    void OnTriggerExit(Collider& c) override { Add("TriggerExit", c); }
    void OnCollisionEnter(const Collision& c) override { Add("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Add("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c); }

    int Count(const std::string& what) const {
        int n = 0;
        for (auto& e : entries) n += e.what == what;
        return n;
    }
    const Entry* First(const std::string& what) const {
        for (auto& e : entries)
            if (e.what == what) return &e;
        return nullptr;
    }
    // Message kinds in order with repeats collapsed: "TriggerEnter TriggerStay TriggerExit".
    std::string Sequence() const {
        std::string out, last;
        for (auto& e : entries) {
            if (e.what == last) continue;
            last = e.what;
            out += (out.empty() ? "" : " ") + e.what;
        }
        return out;
    }

private:
    void Add(const std::string& what, Collider& c) { entries.push_back({what, c.gameObject()->name, {}}); }
    void Add(const std::string& what, const Collision& c) {
        entries.push_back({what, c.gameObject ? c.gameObject->name : std::string("?"), c});
    }
};

// A repeatable stream of numbers in [lo, hi) for scenes strewn with colliders.
class SeededRange {
public:
    explicit SeededRange(std::uint32_t seed) : seed_(seed) {}
    float operator()(float lo, float hi) {
        seed_ = seed_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
    }

private:
    std::uint32_t seed_;
};

class PhysicsFixture : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;
    Runtime rt{nullptr, RuntimeSettings{kStep, kStep}};  // one physics step per frame

    GameObject* Ground(MeshPtr mesh, int layer = 0) {
        GameObject* go = GameObject::Create("Ground");
        go->SetLayer(layer);
        go->AddComponent<MeshCollider>()->SetSharedMesh(std::move(mesh));
        return go;
    }
    GameObject* StaticBox(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        return go;
    }
    Rigidbody* DynamicBox(const std::string& name, Vector3 position, Vector3 size = Vector3::one(),
                          float mass = 1.0f, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
    Rigidbody* DynamicSphere(const std::string& name, Vector3 position, float radius, float mass = 1.0f) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(position);
        go->AddComponent<SphereCollider>()->SetRadius(radius);
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        return rb;
    }
};

}  // namespace Engine::PhysicsTest

namespace Engine {
inline void PrintTo(Vector3 v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
}  // namespace Engine
