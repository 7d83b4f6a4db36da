#pragma once
// A shader property or keyword name, interned once so lookups compare integers. Game code keeps
// the ones it uses in statics, e.g. `static const ShaderProperty kVisibility("_visibility");`.
#include <string>
#include <string_view>

namespace Engine {

class ShaderProperty {
public:
    ShaderProperty(std::string_view name);  // NOLINT: names convert implicitly on purpose
    ShaderProperty(const char* name) : ShaderProperty(std::string_view(name ? name : "")) {}
    ShaderProperty(const std::string& name) : ShaderProperty(std::string_view(name)) {}

    int id() const { return id_; }
    const std::string& name() const;

    bool operator==(const ShaderProperty& o) const { return id_ == o.id_; }
    bool operator<(const ShaderProperty& o) const { return id_ < o.id_; }

private:
    int id_;
};

// The name behind an interned id; empty for an id that was never handed out.
const std::string& ShaderPropertyName(int id);

}  // namespace Engine
