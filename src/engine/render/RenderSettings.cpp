/*
 * Fetches the current settings from the RenderSystem, which holds them.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/RenderSystem.h"

namespace Engine {

RenderSettings& RenderSettings::Get() {
    return RenderSystem::Get().renderSettings();
}

}  // namespace Engine
