/*
 * Records rendering calls as text events and structured entries instead of drawing them. Calls
 * between BeginFrame and EndFrame fill current_, which EndFrame moves into a bounded history that
 * lastFrame reads. BeginCamera and BeginPass remember their names so that later draws and blits
 * can be filed under them. Apart from the log, colors_ keeps one colour per target, which Clear
 * and Blit update and ReadPixels returns.
 */
#include "engine/render/NullRenderBackend.h"

#include <algorithm>
#include <cstdio>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace Engine {

namespace {
std::string MaterialName(const Material* m) {
    return m ? m->name : "none";
}

std::string ColorText(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f, %.2f)", c.r, c.g, c.b, c.a);
    return buf;
}

// The negated test also sends NaN to 0, which a plain v <= 0 would let through to the cast. Adding
// 0.5 rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128.
std::uint8_t Byte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}
}  // namespace

std::vector<std::string> RenderFrameLog::CamerasRendered() const {
    std::vector<std::string> out;
    for (auto& c : cameras) out.push_back(c.name);
    return out;
}

// Names come in order of first draw, one entry each however many submeshes or passes were drawn.
std::vector<std::string> RenderFrameLog::RenderersDrawn(const std::string& camera) const {
    std::vector<std::string> out;
    for (auto& d : draws)
        if (d.camera == camera && std::find(out.begin(), out.end(), d.name) == out.end())
            out.push_back(d.name);
    return out;
}

// An empty camera name selects the passes of all cameras; repeated passes stay in the list, in the
// order they ran.
std::vector<std::string> RenderFrameLog::PassesRun(const std::string& camera) const {
    std::vector<std::string> out;
    for (auto& p : passes)
        if (camera.empty() || p.camera == camera) out.push_back(p.name);
    return out;
}

bool RenderFrameLog::Drew(const std::string& camera, const std::string& renderer) const {
    for (auto& d : draws)
        if (d.camera == camera && d.name == renderer) return true;
    return false;
}

// The static empty log gives the returned reference something to point to before the first frame
// ends.
const RenderFrameLog& NullRenderBackend::lastFrame() const {
    static const RenderFrameLog empty;
    return frames_.empty() ? empty : frames_.back();
}

void NullRenderBackend::BeginFrame(std::uint64_t frame) {
    current_.frame = frame;
}

void NullRenderBackend::EndFrame() {
    frames_.push_back(std::move(current_));
    // A moved-from log has unspecified contents, so a fresh one is assigned before the next frame
    // records. The trim below keeps at least one frame, even with a historyLimit of 0.
    current_ = RenderFrameLog{};
    while (frames_.size() > std::max<size_t>(1, historyLimit)) frames_.pop_front();
}

void NullRenderBackend::BeginCamera(const CameraView& view) {
    if (!recording) return;
    camera_ = view.name;
    current_.cameras.push_back({view.name, view.isOverlay, view.baseName, view.target.Describe()});
    current_.events.push_back("camera " + view.name +
                              (view.isOverlay ? " (overlay of " + view.baseName + ")" : "") + " -> " +
                              view.target.Describe());
}

void NullRenderBackend::EndCamera(const CameraView& view) {
    if (!recording) return;
    current_.events.push_back("end camera " + view.name);
    // Passes begun outside a camera are then logged with an empty camera name.
    camera_.clear();
}

void NullRenderBackend::BeginPass(const std::string& passName, RenderPassEvent event) {
    if (!recording) return;
    pass_ = passName;
    current_.passes.push_back({camera_, passName, event});
    current_.events.push_back("pass " + passName);
}

void NullRenderBackend::EndPass(const std::string& passName) {
    if (!recording) return;
    current_.events.push_back("end pass " + passName);
    pass_.clear();
}

void NullRenderBackend::SetRenderTarget(const RenderTargetIdentifier& target) {
    if (!recording) return;
    current_.events.push_back("target " + target.Describe());
}

void NullRenderBackend::Clear(const RenderTargetIdentifier& target, bool depth, bool color, Color c) {
    // Done before the recording check, so ReadPixels still gives the right colour while logging is
    // off. A depth-only clear leaves the stored colour alone.
    if (color) colors_[Key(target)] = c;
    if (!recording) return;
    std::string what = color && depth ? "color+depth" : (color ? "color" : (depth ? "depth" : "nothing"));
    current_.events.push_back("clear " + target.Describe() + " " + what + (color ? " " + ColorText(c) : ""));
}

void NullRenderBackend::Draw(const DrawCall& call) {
    if (!recording) return;
    current_.draws.push_back(
        {camera_, pass_, call.name, MaterialName(call.material), call.submesh, call.pass});
    // A negative pass is left out of the event text, but the draw entry above keeps the number.
    current_.events.push_back("draw " + call.name + " [" + MaterialName(call.material) +
                              (call.pass >= 0 ? " pass " + std::to_string(call.pass) : "") + "]");
}

void NullRenderBackend::Blit(const RenderTargetIdentifier& source, const RenderTargetIdentifier& destination,
                             const Material* material, int pass) {
    // A blit carries the source's colour over, so reading the end of a chain gives its first clear.
    auto it = colors_.find(Key(source));
    // A source with no known colour makes the destination unknown too; otherwise it would go on
    // reporting a colour from before the blit.
    if (it != colors_.end())
        colors_[Key(destination)] = it->second;
    else
        colors_.erase(Key(destination));
    if (!recording) return;
    current_.blits.push_back(
        {camera_, pass_, source.Describe(), destination.Describe(), MaterialName(material), pass});
    current_.events.push_back("blit " + source.Describe() + " -> " + destination.Describe() + " [" +
                              MaterialName(material) + (pass >= 0 ? " pass " + std::to_string(pass) : "") +
                              "]");
}

void NullRenderBackend::ReleaseTexture(const Texture& texture) {
    // Entries are keyed by address, so one left behind could pass its colour to a new texture
    // allocated at the same place.
    colors_.erase(&texture);
}

std::vector<Color32> NullRenderBackend::ReadPixels(const RenderTargetIdentifier& source, int, int, int width,
                                                   int height) {
    // Checked before the casts below, where a negative size would turn into a huge unsigned one.
    if (width <= 0 || height <= 0) return {};
    Color c = Color::clear();
    if (auto it = colors_.find(Key(source)); it != colors_.end()) c = it->second;
    // Each target holds a single colour, so the position asked for makes no difference and every
    // pixel is the same. A target without a stored colour reads as Color::clear().
    return std::vector<Color32>(static_cast<size_t>(width) * static_cast<size_t>(height),
                                Color32{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)});
}

}  // namespace Engine
