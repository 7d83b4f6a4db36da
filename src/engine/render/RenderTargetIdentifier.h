#pragma once
// Names an image in command buffers and blits: the camera's own target (the screen, or the
// camera's target texture), a texture, or a temporary texture taken by name with
// CommandBuffer::GetTemporaryRT. Only render textures and the camera target can be drawn into.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/render/ShaderProperty.h"
#include "engine/render/Texture.h"

namespace Engine {

enum class BuiltinRenderTextureType { CameraTarget = 0 };

struct RenderTargetIdentifier {
    enum class Kind { CameraTarget, Texture, Temporary };

    Kind kind = Kind::CameraTarget;
    Texture* texture = nullptr;
    std::shared_ptr<Texture> keepAlive;  // set when built from a shared pointer
    int nameId = -1;                     // for Temporary

    RenderTargetIdentifier() = default;
    RenderTargetIdentifier(BuiltinRenderTextureType) {}
    template <class T>
    requires std::is_base_of_v<Texture, T> RenderTargetIdentifier(T* t)
        : kind(t ? Kind::Texture : Kind::CameraTarget), texture(t) {}
    template <class T>
    requires std::is_base_of_v<Texture, T> RenderTargetIdentifier(const std::shared_ptr<T>& t)
        : kind(t ? Kind::Texture : Kind::CameraTarget), texture(t.get()), keepAlive(t) {}
    RenderTargetIdentifier(ShaderProperty temporaryName)
        : kind(Kind::Temporary), nameId(temporaryName.id()) {}

    static RenderTargetIdentifier CameraTarget() { return {}; }

    // The temporary's name (also once resolved to its texture), the texture's name, or "CameraTarget".
    std::string Describe() const {
        if (nameId >= 0) return ShaderPropertyName(nameId);
        if (kind == Kind::Texture && texture) return texture->name;
        return "CameraTarget";
    }
    bool operator==(const RenderTargetIdentifier& o) const {
        return kind == o.kind && texture == o.texture && nameId == o.nameId;
    }
};

}  // namespace Engine
