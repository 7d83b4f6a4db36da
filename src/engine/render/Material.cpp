/*
 * Reads a material's values in two steps: first the sheet of values set on it, then the default
 * its shader declares, found by Declaration. SetPass hands the material to Graphics as the current
 * pass once the index is checked.
 */
#include "engine/render/Material.h"

#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"

namespace Engine {

// A null shader is replaced by an empty named one, and SetShader ignores null, so the other
// methods use shader_ without a check.
Material::Material(ShaderPtr shader, std::string materialName)
    : Object(std::move(materialName)),
      shader_(shader ? std::move(shader) : std::make_shared<Shader>("Hidden/Missing")) {
    if (name.empty()) name = shader_->name;
}

Material::Material(const std::string& shaderName, std::string materialName)
    : Material(std::make_shared<Shader>(shaderName), std::move(materialName)) {}

void Material::SetShader(ShaderPtr shader) {
    if (shader) shader_ = std::move(shader);
}

const ShaderPropertyDeclaration* Material::Declaration(ShaderProperty name) const {
    for (const auto& p : shader_->properties())
        if (ShaderProperty(p.name) == name) return &p;
    return nullptr;
}

float Material::GetFloat(ShaderProperty name) const {
    if (values_.HasFloat(name)) return values_.GetFloat(name);
    const auto* d = Declaration(name);
    return d ? d->defaultValue.x : 0.0f;
}

int Material::GetInt(ShaderProperty name) const {
    // The float check decides here too; a declared default gives its x, saturated to an int.
    if (values_.HasFloat(name)) return values_.GetInt(name);
    const auto* d = Declaration(name);
    return d ? Mathf::SaturateToInt(d->defaultValue.x) : 0;
}

Vector4 Material::GetVector(ShaderProperty name) const {
    if (values_.HasVector(name)) return values_.GetVector(name);
    const auto* d = Declaration(name);
    return d ? d->defaultValue : Vector4{};
}

Color Material::GetColor(ShaderProperty name) const {
    Vector4 v = GetVector(name);
    return {v.x, v.y, v.z, v.w};
}

bool Material::SetPass(int pass) {
    if (pass < 0 || pass >= passCount()) return false;
    Graphics::SetCurrentPass(this, pass);
    return true;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
    if (&other == this) return;
    // The shader stays as it was. A copied queue of -1 makes this material follow its own shader's
    // queue, not the other's.
    values_ = other.values_;
    renderQueue_ = other.renderQueue_;
}

}  // namespace Engine
