#pragma once
// Our GLSL shaders, chosen by a material's shader name, one program per pass and set of keywords.
// Kinds: Surface shaders draw meshes (the common vertex stage below), Blit shaders draw a full-screen
// triangle over a target, the Sky kind draws the background behind everything. Fragment stages see
// the same inputs and uniforms whatever the kind, so any surface shader can also blit. A program
// that fails to compile is logged with the shader's name and the compiler's message, and the
// placeholder (magenta) program stands in.
#include <map>
#include <string>
#include <vector>

namespace Engine {

enum class GlShaderKind { Surface, Blit, Sky };

struct GlShaderSource {
    GlShaderKind kind = GlShaderKind::Surface;
    std::vector<std::string> fragments;  // one fragment stage per pass (at least one)
};

class GlShaderLibrary {
public:
    GlShaderLibrary();
    ~GlShaderLibrary();

    // Adds or replaces a shader; programs already made from it are dropped.
    void Register(const std::string& shaderName, GlShaderSource source);
    bool Has(const std::string& shaderName) const { return sources_.count(shaderName) != 0; }
    // The shader drawing a material of this name: itself when registered, else by the words in it
    // (Unlit, Particles, Sprites, UI, Skybox, Blit), else "Standard".
    std::string Resolve(const std::string& shaderName) const;
    GlShaderKind KindOf(const std::string& resolvedName) const;
    int PassCount(const std::string& resolvedName) const;
    // Blit passes of a shader that lay their colour over the target by its alpha instead of
    // replacing it.
    void SetBlendedPasses(const std::string& shaderName, std::vector<int> passes);
    bool BlendsPass(const std::string& resolvedName, int pass) const;

    // The linked program for a pass with keywords (as #define lines); 0 never: the placeholder
    // program stands in for one that failed.
    unsigned Program(const std::string& resolvedName, int pass, const std::vector<std::string>& keywords,
                     bool forBlit);
    unsigned Placeholder(GlShaderKind kind);
    // Programs that failed, by shader name (each is logged once).
    const std::vector<std::string>& failures() const { return failures_; }

private:
    unsigned Build(const std::string& label, const std::string& vertex, const std::string& fragment);

    std::map<std::string, GlShaderSource> sources_;
    std::map<std::string, std::vector<int>> blended_;
    std::map<std::string, unsigned> programs_;
    std::map<int, unsigned> placeholders_;
    std::vector<std::string> failures_;
};

}  // namespace Engine
