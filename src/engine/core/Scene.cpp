/*
 * Copies out a scene's live roots, so the result may hold fewer entries than rootCount().
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace Engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (GameObject* g : roots_)
        if (g->IsAlive()) out.push_back(g);
    return out;
}

}  // namespace Engine
