#include "ui/framework/effects/ScrollTexture.h"

#include <memory>

#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace Pellucor::Quarnvane::Utils {

void ScrollTexture::Start() {
    if (!_image) return;
    // An image without a material draws with the default UI shader: its copy is a material on it.
    _image->material = _image->material ? std::make_shared<Engine::Material>(*_image->material)
                                        : std::make_shared<Engine::Material>("UI/Default");
}

void ScrollTexture::Update() {
    if (!_image || !_image->material) return;
    Engine::Material& material = *_image->material;
    material.SetMainTextureOffset(material.mainTextureOffset() + speed * Engine::Time::deltaTime());
}

}  // namespace Pellucor::Quarnvane::Utils
