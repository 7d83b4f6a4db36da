/*
 * Registers the light while enabled; disabling does nothing when Find returns no render system.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderSystem.h"

namespace Engine {

void Light::OnEnable() {
    RenderSystem::Get().Register(this);
}

void Light::OnDisable() {
    if (RenderSystem* rs = RenderSystem::Find()) rs->Unregister(this);
}

}  // namespace Engine
