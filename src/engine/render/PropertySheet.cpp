/*
 * Reads back the values stored in a sheet and lists their names. A getter looks up the property's
 * id in the map for its kind and returns a default when there is no entry, so reading never adds
 * one. Numbers share the float map and colours the vector map: GetInt sees what SetFloat stored,
 * and GetColor what SetVector stored.
 */
#include "engine/render/PropertySheet.h"

#include <algorithm>

#include "engine/render/Texture.h"

namespace Engine {

namespace {
template <class Map>
void AddNames(const Map& map, std::vector<std::string>& out) {
    for (const auto& [id, value] : map) {
        (void)value;
        // The maps iterate by id and not by name, so callers sort the result.
        out.push_back(ShaderPropertyName(id));
    }
}
}  // namespace

float PropertySheet::GetFloat(ShaderProperty name, float fallback) const {
    auto it = floats_.find(name.id());
    return it == floats_.end() ? fallback : it->second;
}

int PropertySheet::GetInt(ShaderProperty name, int fallback) const {
    auto it = floats_.find(name.id());
    if (it == floats_.end()) return fallback;
    float v = it->second;
    // Saturate instead of overflowing on values no int can hold.
    if (!(v == v)) return 0;
    // As a float this literal rounds to 2147483648, the first value too large for an int. What
    // passes both limits is cut toward zero, so 2.9 reads as 2.
    if (v >= 2147483647.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(v);
}

Vector4 PropertySheet::GetVector(ShaderProperty name, Vector4 fallback) const {
    auto it = vectors_.find(name.id());
    return it == vectors_.end() ? fallback : it->second;
}

Color PropertySheet::GetColor(ShaderProperty name, Color fallback) const {
    auto it = vectors_.find(name.id());
    if (it == vectors_.end()) return fallback;
    return {it->second.x, it->second.y, it->second.z, it->second.w};
}

Matrix4x4 PropertySheet::GetMatrix(ShaderProperty name) const {
    auto it = matrices_.find(name.id());
    return it == matrices_.end() ? Matrix4x4::identity() : it->second;
}

TexturePtr PropertySheet::GetTexture(ShaderProperty name) const {
    auto it = textures_.find(name.id());
    // A slot also exists when just a scale or offset was set; its texture is then null.
    return it == textures_.end() ? nullptr : it->second.texture;
}

Vector2 PropertySheet::GetTextureScale(ShaderProperty name) const {
    auto it = textures_.find(name.id());
    return it == textures_.end() ? Vector2::one() : it->second.scale;
}

Vector2 PropertySheet::GetTextureOffset(ShaderProperty name) const {
    auto it = textures_.find(name.id());
    return it == textures_.end() ? Vector2::zero() : it->second.offset;
}

std::vector<std::string> PropertySheet::PropertyNames() const {
    std::vector<std::string> out;
    AddNames(floats_, out);
    AddNames(vectors_, out);
    AddNames(matrices_, out);
    AddNames(textures_, out);
    // unique drops adjacent repeats only, so the sort must come first; a name set both as a float
    // and as a vector is then listed once.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<std::string> PropertySheet::keywords() const {
    std::vector<std::string> out;
    AddNames(keywords_, out);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace Engine
