#pragma once
// Named shader values: floats (ints are stored as floats, as shaders see them), vectors (colours
// are vectors), matrices, textures with their scale and offset, and keywords. Materials hold one;
// the render system holds the global one.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/ShaderProperty.h"

namespace Engine {

class Texture;
using TexturePtr = std::shared_ptr<Texture>;

class PropertySheet {
public:
    void SetFloat(ShaderProperty name, float value) { floats_[name.id()] = value; }
    void SetInt(ShaderProperty name, int value) { SetFloat(name, static_cast<float>(value)); }
    void SetVector(ShaderProperty name, Vector4 value) { vectors_[name.id()] = value; }
    void SetColor(ShaderProperty name, Color c) { SetVector(name, {c.r, c.g, c.b, c.a}); }
    void SetMatrix(ShaderProperty name, const Matrix4x4& m) { matrices_[name.id()] = m; }
    void SetTexture(ShaderProperty name, TexturePtr texture) { Slot(name).texture = std::move(texture); }
    void SetTextureScale(ShaderProperty name, Vector2 scale) { Slot(name).scale = scale; }
    void SetTextureOffset(ShaderProperty name, Vector2 offset) { Slot(name).offset = offset; }

    // Values that were never set read as `fallback` (zero, identity, null, scale one, offset zero).
    float GetFloat(ShaderProperty name, float fallback = 0.0f) const;
    int GetInt(ShaderProperty name, int fallback = 0) const;
    Vector4 GetVector(ShaderProperty name, Vector4 fallback = {}) const;
    Color GetColor(ShaderProperty name, Color fallback = Color::clear()) const;
    Matrix4x4 GetMatrix(ShaderProperty name) const;
    TexturePtr GetTexture(ShaderProperty name) const;
    Vector2 GetTextureScale(ShaderProperty name) const;
    Vector2 GetTextureOffset(ShaderProperty name) const;

    bool HasFloat(ShaderProperty name) const { return floats_.count(name.id()) != 0; }
    bool HasVector(ShaderProperty name) const { return vectors_.count(name.id()) != 0; }
    bool HasMatrix(ShaderProperty name) const { return matrices_.count(name.id()) != 0; }
    bool HasTexture(ShaderProperty name) const { return textures_.count(name.id()) != 0; }
    // Set as any kind.
    bool Has(ShaderProperty name) const {
        return HasFloat(name) || HasVector(name) || HasMatrix(name) || HasTexture(name);
    }
    // Names of every value set, sorted by name.
    std::vector<std::string> PropertyNames() const;

    void EnableKeyword(ShaderProperty keyword) { keywords_[keyword.id()] = true; }
    void DisableKeyword(ShaderProperty keyword) { keywords_.erase(keyword.id()); }
    void SetKeyword(ShaderProperty keyword, bool on) {
        on ? EnableKeyword(keyword) : DisableKeyword(keyword);
    }
    bool IsKeywordEnabled(ShaderProperty keyword) const { return keywords_.count(keyword.id()) != 0; }
    // Enabled keywords, sorted by name.
    std::vector<std::string> keywords() const;

    void Clear() { *this = PropertySheet(); }

private:
    struct TextureSlot {
        TexturePtr texture;
        Vector2 scale = Vector2::one();
        Vector2 offset;
    };
    TextureSlot& Slot(ShaderProperty name) { return textures_[name.id()]; }

    std::map<int, float> floats_;
    std::map<int, Vector4> vectors_;
    std::map<int, Matrix4x4> matrices_;
    std::map<int, TextureSlot> textures_;
    std::map<int, bool> keywords_;
};

}  // namespace Engine
