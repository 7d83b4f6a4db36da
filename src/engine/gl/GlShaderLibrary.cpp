/*
 * Turns shader names into linked OpenGL programs, built when first asked for and kept in a map. A
 * caller resolves a material's name to a registered one, then asks for a pass with its keywords;
 * the cache key joins name, pass, vertex kind and keywords, and only a miss compiles. A failed
 * build is cached as 0, and a magenta program of the same kind is handed out in its place.
 * Building, replacing a shader with live programs and destruction issue GL calls, so they need the
 * context current.
 */
#include "engine/gl/GlShaderLibrary.h"

#include <algorithm>

#include "engine/gl/Gl.h"
#include "engine/gl/GlGameShaders.h"
#include "engine/gl/GlShaderSources.h"
#include "engine/io/Debug.h"

namespace Engine {

namespace {

// GLSL accepts only comments and blank space before the version directive, so this goes in front
// of the defines and the shader texts carry no version line.
constexpr const char* kVersion = "#version 330 core\n";

bool Contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// Gives each accepted keyword a line of its own: _EMISSION becomes "#define _EMISSION 1", while an
// empty name or one such as "a-b" is dropped, because a malformed line could fail the whole
// shader.
std::string Defines(const std::vector<std::string>& keywords) {
    std::string out;
    for (const std::string& k : keywords) {
        // Only names a preprocessor accepts.
        if (k.empty() || !std::all_of(k.begin(), k.end(), [](char c) {
                return c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            }))
            continue;
        out += "#define " + k + " 1\n";
    }
    return out;
}

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the closing zero in the length and reports 0 for an empty log, so at least one
    // byte is kept; the loop below trims zeros and newlines off the end.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    program ? glGetProgramInfoLog(object, length, nullptr, log.data())
            : glGetShaderInfoLog(object, length, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

// Returns a shader the caller must delete, or 0 with the compiler's message in error; on success
// error is left alone.
GLuint Compile(GLenum stage, const std::string& text, std::string& error) {
    GLuint s = glCreateShader(stage);
    const char* p = text.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = InfoLog(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

const char* VertexOf(GlShaderKind kind) {
    switch (kind) {
        case GlShaderKind::Blit:
            return GlSources::kBlitVertex;
        case GlShaderKind::Sky:
            return GlSources::kSkyVertex;
        case GlShaderKind::Surface:
            break;
    }
    return GlSources::kSurfaceVertex;
}

}  // namespace

GlShaderLibrary::GlShaderLibrary() {
    using namespace GlSources;
    Register("Standard", {GlShaderKind::Surface, {kStandard}});
    Register("Unlit", {GlShaderKind::Surface, {kUnlit}});
    Register("Particles", {GlShaderKind::Surface, {kVertexColor}});
    Register("UI/Default", {GlShaderKind::Surface, {kUi}});
    Register("Skybox", {GlShaderKind::Sky, {kSky}});
    Register("Quarnvane/TrackShader_Unlit", {GlShaderKind::Surface, {std::string(kNoise) + kTrack}});
    Register("Quarnvane/Terrain", {GlShaderKind::Surface, {std::string(kNoise) + kTerrain}});
    Register("Hidden/BlitCopy", {GlShaderKind::Blit, {kBlitCopy}});
    // Passes: 0 copies, 1 multiplies by _Color, 2 inverts the colour.
    Register("Hidden/ColorAdjust", {GlShaderKind::Blit, {kBlitCopy, kBlitTint, kBlitInvert}});
    RegisterGameShaders(*this);
    const std::string blur = kMotionBlurCommon;
    Register("Quarnvane/MotionBlur", {GlShaderKind::Blit,
                                      {blur + kMotionBlurFixed, blur + kMotionBlurToScreen,
                                       blur + kMotionBlurMask, blur + kMotionBlurCamera}});
    // Pass 1 writes the blur's weight as alpha, which takes effect only if the pass is blended.
    SetBlendedPasses("Quarnvane/MotionBlur", {1});
}

GlShaderLibrary::~GlShaderLibrary() {
    for (auto& [key, program] : programs_)
        if (program) glDeleteProgram(program);
    for (auto& [kind, program] : placeholders_)
        if (program) glDeleteProgram(program);
}

void GlShaderLibrary::Register(const std::string& shaderName, GlShaderSource source) {
    // Keeps at least one fragment stage per shader, which the clamp in Program relies on: with
    // none its upper bound would be -1.
    if (source.fragments.empty()) source.fragments.push_back(GlSources::kPlaceholder);
    sources_[shaderName] = std::move(source);
    // The bar ends the name, so replacing "Unlit" drops "Unlit|0|0" but not a key that starts with
    // "UnlitFoo|".
    const std::string prefix = shaderName + "|";
    for (auto it = programs_.begin(); it != programs_.end();) {
        if (it->first.compare(0, prefix.size(), prefix) == 0) {
            if (it->second) glDeleteProgram(it->second);
            it = programs_.erase(it);
        } else {
            ++it;
        }
    }
}

// The first matching test wins, so their order matters: "Particles/Unlit" gives "Particles", not
// "Unlit". The search is case-sensitive, so "Outline" does not match "Line". The fallback names
// are registered by the constructor.
std::string GlShaderLibrary::Resolve(const std::string& shaderName) const {
    if (Has(shaderName)) return shaderName;
    if (Contains(shaderName, "Skybox") || Contains(shaderName, "Sky/")) return "Skybox";
    if (Contains(shaderName, "UI/") || Contains(shaderName, "Sprites/")) return "UI/Default";
    if (Contains(shaderName, "Particles") || Contains(shaderName, "Line") || Contains(shaderName, "Trail"))
        return "Particles";
    if (Contains(shaderName, "Blit")) return "Hidden/BlitCopy";
    if (Contains(shaderName, "Unlit")) return "Unlit";
    return "Standard";
}

GlShaderKind GlShaderLibrary::KindOf(const std::string& resolvedName) const {
    auto it = sources_.find(resolvedName);
    return it == sources_.end() ? GlShaderKind::Surface : it->second.kind;
}

int GlShaderLibrary::PassCount(const std::string& resolvedName) const {
    auto it = sources_.find(resolvedName);
    return it == sources_.end() ? 1 : static_cast<int>(it->second.fragments.size());
}

void GlShaderLibrary::SetBlendedPasses(const std::string& shaderName, std::vector<int> passes) {
    blended_[shaderName] = std::move(passes);
}

bool GlShaderLibrary::BlendsPass(const std::string& resolvedName, int pass) const {
    auto it = blended_.find(resolvedName);
    return it != blended_.end() && std::find(it->second.begin(), it->second.end(), pass) != it->second.end();
}

unsigned GlShaderLibrary::Build(const std::string& label, const std::string& vertex,
                                const std::string& fragment) {
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragment, error) : 0;
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            error = InfoLog(program, true);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A shader attached to a program is only marked for deletion and goes when the program does,
    // so the linked program stays usable.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program) {
        failures_.push_back(label);
        Debug::LogError("Shader '" + label + "' does not compile; drawing with the placeholder: " + error);
    }
    return program;
}

unsigned GlShaderLibrary::Placeholder(GlShaderKind kind) {
    // The entry goes in as 0 before the build, so each kind is tried once even if it fails.
    auto [it, inserted] = placeholders_.try_emplace(static_cast<int>(kind), 0u);
    if (inserted)
        it->second = Build("Hidden/Placeholder", std::string(kVersion) + VertexOf(kind),
                           std::string(kVersion) + GlSources::kFragmentPrelude + GlSources::kPlaceholder);
    return it->second;
}

unsigned GlShaderLibrary::Program(const std::string& resolvedName, int pass,
                                  const std::vector<std::string>& keywords, bool forBlit) {
    auto source = sources_.find(resolvedName);
    if (source == sources_.end()) return Placeholder(forBlit ? GlShaderKind::Blit : GlShaderKind::Surface);
    const int passes = static_cast<int>(source->second.fragments.size());
    // A pass out of range runs the nearest one: of three passes, 5 becomes 2 and -1 becomes 0.
    pass = std::clamp(pass, 0, passes - 1);
    // A surface shader used for a blit gets the full-screen vertex stage.
    const GlShaderKind kind = forBlit ? GlShaderKind::Blit : source->second.kind;
    // Standard's pass 0 with _EMISSION gives "Standard|0|0|_EMISSION", or "Standard|0|1|_EMISSION"
    // for a blit. Keywords keep the caller's order, so the same set in another order is built and
    // stored separately.
    std::string key =
        resolvedName + "|" + std::to_string(pass) + "|" + std::to_string(static_cast<int>(kind));
    for (const std::string& k : keywords) key += "|" + k;
    auto it = programs_.find(key);
    if (it == programs_.end()) {
        const std::string defines = Defines(keywords);
        const std::string label = passes > 1 ? resolvedName + " pass " + std::to_string(pass) : resolvedName;
        unsigned program = Build(label, std::string(kVersion) + defines + VertexOf(kind),
                                 std::string(kVersion) + defines + GlSources::kFragmentPrelude +
                                     source->second.fragments[static_cast<size_t>(pass)]);
        // A 0 is stored as well, so a broken variant is not compiled and logged again at each
        // request.
        it = programs_.emplace(key, program).first;
    }
    return it->second ? it->second : Placeholder(kind);
}

}  // namespace Engine
