/*
 * Answers questions about a shader's declared passes and properties, and forwards the static calls
 * to one shared PropertySheet. A Shader instance's lists are filled by the constructor and only
 * read here. The static functions touch no instance: they go through globals(), so a value set by
 * one caller is what later readers of that sheet see, whichever shader they use.
 */
#include "engine/render/Shader.h"

#include "engine/render/RenderSystem.h"

namespace Engine {

Shader::Shader(std::string shaderName, std::vector<std::string> passNames,
               std::vector<ShaderPropertyDeclaration> properties, int renderQueue)
    : Object(std::move(shaderName)),
      passNames_(std::move(passNames)),
      properties_(std::move(properties)),
      renderQueue_(renderQueue) {}

// The comparison is exact, and the first of several equal names wins. With no declared passes even
// an empty name gives -1, although passCount() reports 1.
int Shader::FindPass(const std::string& passName) const {
    for (size_t i = 0; i < passNames_.size(); ++i)
        if (passNames_[i] == passName) return static_cast<int>(i);
    return -1;
}

std::string Shader::GetPassName(int pass) const {
    if (pass < 0 || pass >= static_cast<int>(passNames_.size())) return {};
    return passNames_[static_cast<size_t>(pass)];
}

// Interns the declared names as it goes, taking the name table's lock for each one compared, so
// the cost grows with the number of declarations before a match.
bool Shader::Declares(ShaderProperty property) const {
    for (const auto& p : properties_)
        if (ShaderProperty(p.name) == property) return true;
    return false;
}

// Fetches the sheet from the RenderSystem on each call, so no reference is cached here that could
// outlive it.
PropertySheet& Shader::globals() {
    return RenderSystem::Get().globals();
}

void Shader::SetGlobalFloat(ShaderProperty name, float value) {
    globals().SetFloat(name, value);
}
void Shader::SetGlobalInt(ShaderProperty name, int value) {
    globals().SetInt(name, value);
}
void Shader::SetGlobalVector(ShaderProperty name, Vector4 value) {
    globals().SetVector(name, value);
}
void Shader::SetGlobalColor(ShaderProperty name, Color value) {
    globals().SetColor(name, value);
}
void Shader::SetGlobalMatrix(ShaderProperty name, const Matrix4x4& value) {
    globals().SetMatrix(name, value);
}
void Shader::SetGlobalTexture(ShaderProperty name, TexturePtr texture) {
    globals().SetTexture(name, std::move(texture));
}
float Shader::GetGlobalFloat(ShaderProperty name) {
    return globals().GetFloat(name);
}
int Shader::GetGlobalInt(ShaderProperty name) {
    return globals().GetInt(name);
}
Vector4 Shader::GetGlobalVector(ShaderProperty name) {
    return globals().GetVector(name);
}
Color Shader::GetGlobalColor(ShaderProperty name) {
    return globals().GetColor(name);
}
Matrix4x4 Shader::GetGlobalMatrix(ShaderProperty name) {
    return globals().GetMatrix(name);
}
TexturePtr Shader::GetGlobalTexture(ShaderProperty name) {
    return globals().GetTexture(name);
}
void Shader::EnableKeyword(ShaderProperty keyword) {
    globals().EnableKeyword(keyword);
}
void Shader::DisableKeyword(ShaderProperty keyword) {
    globals().DisableKeyword(keyword);
}
void Shader::SetKeyword(ShaderProperty keyword, bool enabled) {
    globals().SetKeyword(keyword, enabled);
}
bool Shader::IsKeywordEnabled(ShaderProperty keyword) {
    return globals().IsKeywordEnabled(keyword);
}

}  // namespace Engine
