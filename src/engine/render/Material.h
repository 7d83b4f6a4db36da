#pragma once
// A shader with its values: named floats, ints, colours, vectors, matrices and textures (with
// scale and offset), keywords and a render queue. Renderers share materials; a renderer's own
// copy comes from Renderer::material() (see Renderer.h).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/Shader.h"

namespace Engine {

class Material : public Object {
public:
    explicit Material(ShaderPtr shader, std::string materialName = {});
    // A material on a shader that has only this name (no declared passes or properties).
    explicit Material(const std::string& shaderName, std::string materialName = {});
    // A copy: same shader, values, keywords and queue, under the same name.
    Material(const Material& other) = default;
    Material& operator=(const Material&) = delete;

    const ShaderPtr& shader() const { return shader_; }
    const std::string& shaderName() const { return shader_->name; }
    // Keeps the values already set.
    void SetShader(ShaderPtr shader);

    void SetFloat(ShaderProperty name, float value) { values_.SetFloat(name, value); }
    void SetInt(ShaderProperty name, int value) { values_.SetInt(name, value); }
    void SetColor(ShaderProperty name, Color value) { values_.SetColor(name, value); }
    void SetVector(ShaderProperty name, Vector4 value) { values_.SetVector(name, value); }
    void SetMatrix(ShaderProperty name, const Matrix4x4& value) { values_.SetMatrix(name, value); }
    void SetTexture(ShaderProperty name, TexturePtr texture) { values_.SetTexture(name, std::move(texture)); }
    void SetTextureScale(ShaderProperty name, Vector2 scale) { values_.SetTextureScale(name, scale); }
    void SetTextureOffset(ShaderProperty name, Vector2 offset) { values_.SetTextureOffset(name, offset); }

    // Unset values read as the shader's declared default, else zero (identity, none).
    float GetFloat(ShaderProperty name) const;
    int GetInt(ShaderProperty name) const;
    Color GetColor(ShaderProperty name) const;
    Vector4 GetVector(ShaderProperty name) const;
    Matrix4x4 GetMatrix(ShaderProperty name) const { return values_.GetMatrix(name); }
    TexturePtr GetTexture(ShaderProperty name) const { return values_.GetTexture(name); }
    Vector2 GetTextureScale(ShaderProperty name) const { return values_.GetTextureScale(name); }
    Vector2 GetTextureOffset(ShaderProperty name) const { return values_.GetTextureOffset(name); }
    // Declared by the shader or set on this material.
    bool HasProperty(ShaderProperty name) const { return shader_->Declares(name) || values_.Has(name); }

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }
    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr texture) { SetTexture("_MainTex", std::move(texture)); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureScale(Vector2 scale) { SetTextureScale("_MainTex", scale); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }

    void EnableKeyword(ShaderProperty keyword) { values_.EnableKeyword(keyword); }
    void DisableKeyword(ShaderProperty keyword) { values_.DisableKeyword(keyword); }
    void SetKeyword(ShaderProperty keyword, bool enabled) { values_.SetKeyword(keyword, enabled); }
    bool IsKeywordEnabled(ShaderProperty keyword) const { return values_.IsKeywordEnabled(keyword); }
    std::vector<std::string> shaderKeywords() const { return values_.keywords(); }

    // The shader's queue unless one was set; -1 goes back to the shader's.
    int renderQueue() const { return renderQueue_ >= 0 ? renderQueue_ : shader_->renderQueue(); }
    void SetRenderQueue(int queue) { renderQueue_ = queue < -1 ? -1 : (queue > 5000 ? 5000 : queue); }
    bool isTransparent() const { return renderQueue() > 2500; }

    int passCount() const { return shader_->passCount(); }
    int FindPass(const std::string& passName) const { return shader_->FindPass(passName); }
    std::string GetPassName(int pass) const { return shader_->GetPassName(pass); }
    // Makes the pass current for Graphics::DrawMeshNow; false when the shader has no such pass.
    bool SetPass(int pass);

    void CopyPropertiesFromMaterial(const Material& other);
    const PropertySheet& values() const { return values_; }

private:
    const ShaderPropertyDeclaration* Declaration(ShaderProperty name) const;

    ShaderPtr shader_;
    PropertySheet values_;
    int renderQueue_ = -1;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace Engine
