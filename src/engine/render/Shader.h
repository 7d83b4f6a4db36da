#pragma once
// What a material is drawn with: a name, the passes it offers and the properties it declares
// (with their defaults). The shader programs themselves belong to the back end. The static
// functions reach the current runtime's global shader values and keywords.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/ShaderProperty.h"

namespace Engine {

enum class ShaderPropertyType { Float = 0, Range = 1, Int = 2, Color = 3, Vector = 4, Texture = 5 };

struct ShaderPropertyDeclaration {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue;  // x for floats and ints; textures default to none
};

class Shader : public Object {
public:
    // Queue of opaque geometry; materials above 2500 draw as transparent.
    static constexpr int kGeometryQueue = 2000;
    static constexpr int kTransparentQueue = 3000;

    explicit Shader(std::string shaderName, std::vector<std::string> passNames = {},
                    std::vector<ShaderPropertyDeclaration> properties = {}, int renderQueue = kGeometryQueue);

    // A shader declaring no passes still draws with one unnamed pass.
    int passCount() const { return passNames_.empty() ? 1 : static_cast<int>(passNames_.size()); }
    // Index of the named pass, or -1.
    int FindPass(const std::string& passName) const;
    std::string GetPassName(int pass) const;
    const std::vector<ShaderPropertyDeclaration>& properties() const { return properties_; }
    bool Declares(ShaderProperty property) const;
    int renderQueue() const { return renderQueue_; }

    // ---- global values and keywords of the current runtime ----
    static int PropertyToID(const std::string& name) { return ShaderProperty(name).id(); }
    static void SetGlobalFloat(ShaderProperty name, float value);
    static void SetGlobalInt(ShaderProperty name, int value);
    static void SetGlobalVector(ShaderProperty name, Vector4 value);
    static void SetGlobalColor(ShaderProperty name, Color value);
    static void SetGlobalMatrix(ShaderProperty name, const Matrix4x4& value);
    static void SetGlobalTexture(ShaderProperty name, TexturePtr texture);
    static float GetGlobalFloat(ShaderProperty name);
    static int GetGlobalInt(ShaderProperty name);
    static Vector4 GetGlobalVector(ShaderProperty name);
    static Color GetGlobalColor(ShaderProperty name);
    static Matrix4x4 GetGlobalMatrix(ShaderProperty name);
    static TexturePtr GetGlobalTexture(ShaderProperty name);
    static void EnableKeyword(ShaderProperty keyword);
    static void DisableKeyword(ShaderProperty keyword);
    static void SetKeyword(ShaderProperty keyword, bool enabled);
    static bool IsKeywordEnabled(ShaderProperty keyword);
    static PropertySheet& globals();

private:
    std::vector<std::string> passNames_;
    std::vector<ShaderPropertyDeclaration> properties_;
    int renderQueue_;
};

using ShaderPtr = std::shared_ptr<Shader>;

}  // namespace Engine
