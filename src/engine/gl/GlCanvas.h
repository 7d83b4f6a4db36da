#pragma once
// The UI as the OpenGL back end draws it over the cameras. Every enabled root canvas in a screen-space
// mode (and every nested canvas that overrides sorting) is drawn in sort order, lowest first, ties in
// the order the canvases were created; inside one, graphics are drawn in hierarchy order, so children
// cover their parents. World-space canvases are collected per camera instead (CollectWorld): their
// geometry is in world units, drawn through the camera in its transparent queue, sorted among
// themselves and with transparent renderers by sorting layer, then order, then farthest first. Their
// masks clip the geometry itself, in the mask's plane, so any shader draws them clipped.
//
// The geometry is made on the CPU in screen pixels (a screen-space canvas's world units are pixels):
// images whole, nine-sliced, tiled or filled (horizontal, vertical, radial), raw images with their uv
// rectangle, and text laid out by engine/text into glyph quads over the font atlas, with inline
// sprites from the sprite library. RectMask2D components clip their subtrees to a screen rectangle.
// Consecutive graphics with the same texture, material and clip share one batch.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/gl/GlGeometry.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Plane.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector3.h"
#include "engine/text/TextLayout.h"

namespace Engine {

class Canvas;
class FontLibrary;
class GameObject;
class Image;
class Material;
class RawImage;
class Texture;
class Text;

struct UiBatch {
    const Texture* texture = nullptr;  // null: plain white
    bool glyphs = false;               // sample the font atlas's coverage instead of a texture
    const Material* material = nullptr;
    bool clipped = false;
    Rect clip{};  // screen pixels, when clipped
    GlGeometry geometry;
};

// A place in a camera's transparent queue: by render queue, sorting layer and order, then the
// farther first.
struct TransparentSortKey {
    int queue = 3000;
    int layer = 0;
    int order = 0;
    float distance = 0.0f;

    bool DrawsBefore(const TransparentSortKey& o) const {
        if (queue != o.queue) return queue < o.queue;
        if (layer != o.layer) return layer < o.layer;
        if (order != o.order) return order < o.order;
        return distance > o.distance;
    }
};

namespace UiGeometry {

// A quad over `r` (local space) with uv from uvMin (bottom-left) to uvMax (top-right).
void Quad(GlGeometry& out, const Rect& r, Vector2 uvMin, Vector2 uvMax, Color color,
          const Matrix4x4& toScreen);
// The image over its rectangle as its type says.
void ImageQuads(GlGeometry& out, const Image& image, Color color, const Matrix4x4& toScreen);

}  // namespace UiGeometry

class GlCanvas {
public:
    // Makes the batches of every canvas drawn this frame, in drawing order; the first `count` of
    // batches() are this frame's.
    size_t Collect(FontLibrary& fonts, std::uint64_t frame);
    // The batches of the world-space root canvases on the camera's layers, in drawing order: by
    // sorting layer, order, then farthest from the eye first (ties in creation order).
    size_t CollectWorld(FontLibrary& fonts, std::uint64_t frame, LayerMask cullingMask, Vector3 eye);
    const std::vector<UiBatch>& batches() const { return batches_; }
    // Per world-space canvas of the last CollectWorld, in its order: its place in the transparent
    // queue and its batches [begin, end).
    struct WorldRange {
        TransparentSortKey key;
        size_t begin, end;
    };
    const std::vector<WorldRange>& worldRanges() const { return worldRanges_; }

private:
    struct DrawRoot {
        Canvas* canvas;
        long long sortKey;
        size_t order;
        float distance = 0.0f;
    };
    struct CachedText {
        TextLayoutSettings settings;
        TextMesh mesh;
        std::uint64_t lastUsed = 0;
    };

    void Walk(GameObject* go, const Canvas* root, bool clipped, Rect clip);
    void AddGraphic(GameObject* go, bool clipped, const Rect& clip);
    void AddText(const Text& text, bool clipped, const Rect& clip);
    UiBatch& BatchFor(const Texture* texture, bool glyphs, const Material* material, bool clipped,
                      const Rect& clip);
    // Adds a graphic's geometry to the batch; in world space cut by the masks above it.
    template <class Add>
    void Emit(UiBatch& batch, const Add& add);

    std::vector<UiBatch> batches_;
    size_t used_ = 0;
    std::vector<DrawRoot> roots_;
    std::unordered_map<std::uint64_t, CachedText> texts_;
    FontLibrary* fonts_ = nullptr;
    bool worldSpace_ = false;  // collecting world-space canvases
    bool newBatch_ = false;    // the next graphic starts a batch (a new world-space canvas)
    std::vector<WorldRange> worldRanges_;
    std::vector<Plane> worldClip_;  // the world-space masks' planes above the graphic being added
    std::uint64_t frame_ = 0;
};

}  // namespace Engine
