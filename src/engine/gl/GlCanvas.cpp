/*
 * Turns UI canvases into an ordered list of triangle batches. Collect gathers the canvases drawn
 * on screen and CollectWorld those standing in the scene; both sort their root canvases and send
 * each through Walk, which visits objects parent first, gathers masks and passes graphics on to
 * AddGraphic and AddText. BatchFor picks the batch for a piece of geometry, and Emit adds the
 * piece and clips it in world space. Both collectors restart the same batches_, used_ and roots_,
 * so the result of one must be used before the other runs on the same object.
 */
#include "engine/gl/GlCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Shader.h"
#include "engine/text/FontLibrary.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {

constexpr float kPi = 3.14159265358979f;
// Tiled images stop adding tiles past this many (a tiny sprite over a huge rectangle).
constexpr int kMaxTiles = 4096;

// The point must already be transformed. The normal is the same constant for each vertex, whatever
// way the canvas faces.
void Push(GlGeometry& out, Vector3 p, Vector2 uv, Color c) {
    out.vertices.push_back({{p.x, p.y, p.z}, {0, 0, -1}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}});
}

Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
    return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}

// Where a local point of `r` samples between the uv corners.
Vector2 UvAt(const Rect& r, Vector2 p, Vector2 uvMin, Vector2 uvMax) {
    // With x 10 and width 40, a point at 20 gives 0.25. An axis without extent samples uvMin
    // instead of dividing by zero.
    const Vector2 t{r.width != 0 ? (p.x - r.x) / r.width : 0.0f,
                    r.height != 0 ? (p.y - r.y) / r.height : 0.0f};
    return Lerp(uvMin, uvMax, t);
}

Rect Intersect(const Rect& a, const Rect& b) {
    // Rectangles that do not meet give an empty one, never a negative size: 0..10 and 20..30 yield
    // x0 = 20 and x1 = 10, which becomes 20..20. Walk looks for this zero size.
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// The screen rectangle around a rect transform's corners.
Rect ScreenBounds(const RectTransform& rt) {
    // The result is aligned to the axes, so a rotated mask clips to the box around it and not to
    // its own outline.
    const auto corners = rt.worldCorners();
    float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Vector3& c : corners) {
        x0 = std::min(x0, c.x);
        y0 = std::min(y0, c.y);
        x1 = std::max(x1, c.x);
        y1 = std::max(y1, c.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

// The sprite's rectangle as uv corners of its texture.
void SpriteUv(const Sprite* s, Vector2& uvMin, Vector2& uvMax) {
    uvMin = {0, 0};
    uvMax = {1, 1};
    if (!s) return;
    const float w = static_cast<float>(s->texture ? s->texture->width() : s->textureWidth);
    const float h = static_cast<float>(s->texture ? s->texture->height() : s->textureHeight);
    // With an unknown texture size the full 0..1 range set above stays. Otherwise pixels 32..64 of
    // a 128 wide texture become 0.25..0.5.
    if (w <= 0 || h <= 0) return;
    uvMin = {s->rect.xMin() / w, s->rect.yMin() / h};
    uvMax = {s->rect.xMax() / w, s->rect.yMax() / h};
}

// The largest rectangle of the sprite's aspect centred in `r`.
Rect PreserveAspect(const Rect& r, const Sprite& s) {
    if (s.rect.width <= 0 || s.rect.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = s.rect.width / s.rect.height;
    Rect out = r;
    // A rectangle wider than the sprite keeps its height: a square sprite in 200 by 100 becomes
    // 100 wide and moves 50 to the right. A narrower one keeps its width and loses height instead.
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * 0.5f;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * 0.5f;
    }
    return out;
}

// Cuts the rectangle into a grid of three by three pieces. Corners keep their border size, edges
// stretch along one axis and the centre along both. The caller must pass a ppu above zero.
void Sliced(GlGeometry& out, const Rect& r, const Sprite& s, float ppu, bool fillCenter, Color color,
            const Matrix4x4& m) {
    Vector2 uvMin, uvMax;
    SpriteUv(&s, uvMin, uvMax);
    // Borders in canvas units, shrunk together when the rectangle is smaller than both.
    float left = s.border.x / ppu, bottom = s.border.y / ppu, right = s.border.z / ppu,
          top = s.border.w / ppu;
    if (left + right > r.width && left + right > 0) {
        // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the
        // middle column has no width left.
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    const float su = uvMax.x - uvMin.x, sv = uvMax.y - uvMin.y;
    const float sw = s.rect.width > 0 ? s.rect.width : 1, sh = s.rect.height > 0 ? s.rect.height : 1;
    // These cuts use the full border in sprite pixels, not the shrunk one, so a squeezed corner
    // still shows its whole part of the sprite.
    const float us[4] = {uvMin.x, uvMin.x + su * s.border.x / sw, uvMax.x - su * s.border.z / sw, uvMax.x};
    const float vs[4] = {uvMin.y, uvMin.y + sv * s.border.y / sh, uvMax.y - sv * s.border.w / sh, uvMax.y};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Drops pieces without area, such as those of a border that is 0 or a middle squeezed
            // away.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            UiGeometry::Quad(out, Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]), {us[i], vs[j]},
                             {us[i + 1], vs[j + 1]}, color, m);
        }
}

void Tiled(GlGeometry& out, const Rect& r, const Sprite& s, float ppu, Color color, const Matrix4x4& m) {
    Vector2 uvMin, uvMax;
    SpriteUv(&s, uvMin, uvMax);
    const float tw = s.rect.width / ppu, th = s.rect.height / ppu;
    // A tile without size would never move the loops forward, so the sprite is drawn once over the
    // whole rectangle.
    if (tw <= 0 || th <= 0) return UiGeometry::Quad(out, r, uvMin, uvMax, color, m);
    int tiles = 0;
    // The count runs across all rows, so the limit holds for the whole image and the area past it
    // stays empty.
    for (float y = r.yMin(); y < r.yMax() && tiles < kMaxTiles; y += th)
        for (float x = r.xMin(); x < r.xMax() && tiles < kMaxTiles; x += tw, ++tiles) {
            // The last tile of a row or column is cut, and so is its part of the sprite.
            const float x1 = std::min(x + tw, r.xMax()), y1 = std::min(y + th, r.yMax());
            // In a width of 100 with tiles of 40 the third starts at 80 and is 20 wide, so it
            // shows the first half of the sprite.
            const Vector2 cut{(x1 - x) / tw, (y1 - y) / th};
            UiGeometry::Quad(out, Rect::MinMaxRect(x, y, x1, y1), uvMin, Lerp(uvMin, uvMax, cut), color, m);
        }
}

// The point where a ray from `c` at `angle` (radians, counter-clockwise from +x) leaves `r`.
Vector2 RayExit(const Rect& r, Vector2 c, float angle) {
    // Takes the distance to each edge the ray heads for and keeps the shortest. This needs `c`
    // inside the rectangle or on its rim. From a rim point a ray heading straight out has distance
    // 0 and returns `c` itself. Directions almost parallel to an edge skip that edge to avoid
    // dividing by nearly zero.
    const float dx = std::cos(angle), dy = std::sin(angle);
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.xMin() - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.yMin() - c.y) / dy);
    if (t > 1e29f) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

// A fan from `c` over the part of `r` swept from `start` by `sweep` radians. Between the rectangle's
// corners the rim is a straight edge, so the corners in the sweep are the only points it needs.
void Sector(GlGeometry& out, const Rect& r, Vector2 c, float start, float sweep, Vector2 uvMin, Vector2 uvMax,
            Color color, const Matrix4x4& m) {
    if (std::fabs(sweep) < 1e-5f) return;
    // With the ends put in order, the fan is built from the lower angle to the higher one, so its
    // triangles wind the same way for both fill directions.
    const float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
    std::vector<float> angles{lo, hi};
    const Vector2 corners[4] = {
        {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
    for (const Vector2& k : corners) {
        // A corner lying on the centre, as in Radial90, has no direction, and the fan's first
        // vertex covers it already.
        if (std::fabs(k.x - c.x) < 1e-4f && std::fabs(k.y - c.y) < 1e-4f) continue;
        float a = std::atan2(k.y - c.y, k.x - c.x);
        // Every turn of the corner's direction that lies inside the sweep.
        while (a >= lo) a -= 2 * kPi;
        // The loop above ends below `lo`, so adding one turn gives the first match at or after it.
        // With `lo` = -5 a corner at 2.36 goes down to -10.21 and comes back as -3.92. The strict
        // comparisons keep out corners that equal an end of the sweep, which is in the list
        // already.
        for (a += 2 * kPi; a < hi; a += 2 * kPi)
            if (a > lo) angles.push_back(a);
    }
    // Corners were added in their own order; the rim has to run by angle or the triangles would
    // overlap.
    std::sort(angles.begin(), angles.end());
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    Push(out, m.MultiplyPoint3x4({c.x, c.y, 0}), UvAt(r, c, uvMin, uvMax), color);
    for (float a : angles) {
        const Vector2 p = RayExit(r, c, a);
        Push(out, m.MultiplyPoint3x4({p.x, p.y, 0}), UvAt(r, p, uvMin, uvMax), color);
    }
    // The centre is at `base` and the rim starts at base + 1, so n rim points give n - 1
    // triangles. A full turn from the middle of the bottom edge has two ends and four corners,
    // hence five triangles.
    for (std::uint32_t i = 1; i < angles.size(); ++i) {
        out.indices.push_back(base);
        out.indices.push_back(base + i);
        out.indices.push_back(base + i + 1);
    }
}

void Filled(GlGeometry& out, const Rect& r, const Image& image, Vector2 uvMin, Vector2 uvMax, Color color,
            const Matrix4x4& m) {
    const float f = image.fillAmount();
    if (f <= 0) return;
    const int o = image.fillOrigin;
    const float dir = image.fillClockwise ? -1.0f : 1.0f;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal: {
            // The rectangle and its uv are cut alike, so filling uncovers the sprite and does not
            // squeeze it. A width of 200 filled to 0.25 from origin 1 covers the last 50 units and
            // the last quarter of the uv range.
            const float w = r.width * f;
            const Rect part = o == 1 ? Rect(r.xMax() - w, r.y, w, r.height) : Rect(r.x, r.y, w, r.height);
            UiGeometry::Quad(out, part, UvAt(r, {part.xMin(), part.yMin()}, uvMin, uvMax),
                             UvAt(r, {part.xMax(), part.yMax()}, uvMin, uvMax), color, m);
            return;
        }
        case Image::FillMethod::Vertical: {
            const float h = r.height * f;
            const Rect part = o == 1 ? Rect(r.x, r.yMax() - h, r.width, h) : Rect(r.x, r.y, r.width, h);
            UiGeometry::Quad(out, part, UvAt(r, {part.xMin(), part.yMin()}, uvMin, uvMax),
                             UvAt(r, {part.xMax(), part.yMax()}, uvMin, uvMax), color, m);
            return;
        }
        case Image::FillMethod::Radial90: {
            // Centred on the origin corner: bottom-left, top-left, top-right, bottom-right.
            const Vector2 at[4] = {
                {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
            // The direction from the origin corner into the rectangle: 45, -45, -135 and -225
            // degrees for origins 0 to 3. The sweep starts an eighth of a turn before it, against
            // the fill direction. Clockwise from the bottom-left this starts at 90 degrees, up the
            // left edge, and ends at 0 when full. The mask with 3 keeps the table index within 0
            // to 3.
            const float inward = kPi / 4 - kPi / 2 * static_cast<float>(o & 3);
            Sector(out, r, at[o & 3], inward - dir * kPi / 4, dir * kPi / 2 * f, uvMin, uvMax, color, m);
            return;
        }
        case Image::FillMethod::Radial180: {
            // Centred on the middle of the origin edge: bottom, left, top, right.
            const Vector2 at[4] = {{r.center().x, r.yMin()},
                                   {r.xMin(), r.center().y},
                                   {r.center().x, r.yMax()},
                                   {r.xMax(), r.center().y}};
            // Points from the origin edge into the rectangle: 90, 0, -90 and -180 degrees.
            // Clockwise from the bottom edge, the fill starts at 180 degrees and passes over the
            // top to 0.
            const float inward = kPi / 2 - kPi / 2 * static_cast<float>(o & 3);
            Sector(out, r, at[o & 3], inward - dir * kPi / 2, dir * kPi * f, uvMin, uvMax, color, m);
            return;
        }
        case Image::FillMethod::Radial360: {
            // From the centre, starting towards the origin edge: bottom, left, top, right.
            const float start = -kPi / 2 - kPi / 2 * static_cast<float>(o & 3);
            // The start angles are -90, -180, -270 and -360 degrees for origins 0 to 3. Sector
            // copes with angles beyond one turn because it shifts the corners to fit the sweep.
            Sector(out, r, r.center(), start, dir * 2 * kPi * f, uvMin, uvMax, color, m);
            return;
        }
    }
}

// The four planes through a mask rectangle's edges, upright on its plane, facing inwards: a point
// in the canvas plane is inside the rectangle when it is on the inner side of all four.
void MaskPlanes(const RectTransform& rt, std::vector<Plane>& out) {
    const auto c = rt.worldCorners();  // bottom-left, top-left, top-right, bottom-right
    const Vector3 u = c[3] - c[0], v = c[1] - c[0];
    const float uu = Vector3::Dot(u, u), vv = Vector3::Dot(v, v);
    // A side shorter than about 1e-6 units counts as collapsed; going on would divide by a squared
    // length near zero.
    if (uu < 1e-12f || vv < 1e-12f) {
        out.emplace_back(Vector3::zero(), -1.0f);  // an empty mask lets nothing through
        return;
    }
    // Each edge's inward normal: the other edge's direction without its part along this edge.
    const Vector3 inX = u - v * (Vector3::Dot(u, v) / vv), inY = v - u * (Vector3::Dot(u, v) / uu);
    // ClipTail uses only the sign of a distance and the ratio of two distances to the same plane,
    // so the length of these normals does not matter.
    out.emplace_back(inX, c[0]);
    out.emplace_back(-inX, c[2]);
    out.emplace_back(inY, c[0]);
    out.emplace_back(-inY, c[2]);
}

GlVertex LerpVertex(const GlVertex& a, const GlVertex& b, float t) {
    GlVertex out;
    for (int i = 0; i < 3; ++i) out.position[i] = a.position[i] + (b.position[i] - a.position[i]) * t;
    // Push gives all vertices the same normal, so there is nothing to interpolate.
    for (int i = 0; i < 3; ++i) out.normal[i] = a.normal[i];
    for (int i = 0; i < 2; ++i) out.uv[i] = a.uv[i] + (b.uv[i] - a.uv[i]) * t;
    for (int i = 0; i < 4; ++i) out.color[i] = a.color[i] + (b.color[i] - a.color[i]) * t;
    return out;
}

float SideOf(const Plane& p, const GlVertex& v) {
    return p.GetDistanceToPoint({v.position[0], v.position[1], v.position[2]});
}

// Cuts the triangles added to `g` since (firstVertex, firstIndex) to the inner side of every plane,
// interpolating uv and colour along the cut edges.
void ClipTail(GlGeometry& g, size_t firstVertex, size_t firstIndex, const std::vector<Plane>& planes) {
    if (planes.empty() || g.indices.size() == firstIndex) return;
    // The new tail is copied out and cut off first, because the clipped triangles are written back
    // to the same place and may need more vertices than before.
    std::vector<GlVertex> added(g.vertices.begin() + static_cast<std::ptrdiff_t>(firstVertex),
                                g.vertices.end());
    std::vector<std::uint32_t> tris(g.indices.begin() + static_cast<std::ptrdiff_t>(firstIndex),
                                    g.indices.end());
    g.vertices.resize(firstVertex);
    g.indices.resize(firstIndex);
    std::vector<GlVertex> poly, next;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        poly.clear();
        // Indices count from the start of the whole buffer and `added` from firstVertex. The added
        // triangles may therefore use only vertices added along with them.
        for (size_t k = 0; k < 3; ++k) poly.push_back(added[tris[t + k] - firstVertex]);
        for (const Plane& plane : planes) {
            next.clear();
            for (size_t i = 0; i < poly.size(); ++i) {
                const GlVertex& a = poly[i];
                const GlVertex& b = poly[(i + 1) % poly.size()];
                // Walks around the polygon, keeps corners on the inner side and adds a point
                // wherever an edge changes side. Distances of 3 and -1 put it at 3 / 4 of the way
                // from `a` to `b`. The division is reached only when the sides differ, so the
                // divisor is not zero.
                const float da = SideOf(plane, a), db = SideOf(plane, b);
                if (da >= 0) next.push_back(a);
                if ((da >= 0) != (db >= 0)) next.push_back(LerpVertex(a, b, da / (da - db)));
            }
            poly.swap(next);
            if (poly.size() < 3) break;
        }
        if (poly.size() < 3) continue;
        const auto base = static_cast<std::uint32_t>(g.vertices.size());
        g.vertices.insert(g.vertices.end(), poly.begin(), poly.end());
        // A triangle cut by planes stays convex, so a fan from its first point covers it. Each
        // plane can add one corner: a triangle that becomes a quad gives two triangles.
        for (std::uint32_t i = 1; i + 1 < poly.size(); ++i) {
            g.indices.push_back(base);
            g.indices.push_back(base + i);
            g.indices.push_back(base + i + 1);
        }
    }
}

// Decides whether AddText may reuse a cached layout. A setting that affects the layout but is not
// compared here would leave an outdated mesh on screen when it changes.
bool SameLayout(const TextLayoutSettings& a, const TextLayoutSettings& b) {
    return a.markup == b.markup && a.richText == b.richText && a.fontSize == b.fontSize &&
           a.color == b.color && a.bold == b.bold && a.rect == b.rect && a.alignment == b.alignment &&
           a.wordWrap == b.wordWrap && a.lineSpacing == b.lineSpacing && a.bestFit == b.bestFit &&
           a.minSize == b.minSize && a.maxSize == b.maxSize && a.pixelsPerUnit == b.pixelsPerUnit &&
           a.tint == b.tint;
}

}  // namespace

namespace UiGeometry {

// Corners go bottom-left, top-left, top-right, bottom-right in the plane z = 0 of `m`. uvMin
// belongs to the bottom-left, so a caller can flip the picture by swapping the y values.
void Quad(GlGeometry& out, const Rect& r, Vector2 uvMin, Vector2 uvMax, Color color, const Matrix4x4& m) {
    const auto base = static_cast<std::uint32_t>(out.vertices.size());
    Push(out, m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), {uvMin.x, uvMin.y}, color);
    Push(out, m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}), {uvMin.x, uvMax.y}, color);
    Push(out, m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), {uvMax.x, uvMax.y}, color);
    Push(out, m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0}), {uvMax.x, uvMin.y}, color);
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + i);
}

void ImageQuads(GlGeometry& out, const Image& image, Color color, const Matrix4x4& m) {
    const RectTransform* rt = image.rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    const Sprite* s = image.activeSprite();
    Vector2 uvMin, uvMax;
    SpriteUv(s, uvMin, uvMax);
    // Sliced and Tiled divide by this value, so zero and negative settings are replaced by 1.
    const float ppu = image.pixelsPerUnit() > 0 ? image.pixelsPerUnit() : 1.0f;
    // Sliced without a sprite border and Tiled without a sprite leave the switch and end as the
    // plain quad below. Keeping the aspect applies to Filled and to that plain quad only.
    switch (image.type) {
        case Image::Type::Sliced:
            if (s && s->hasBorder()) return Sliced(out, r, *s, ppu, image.fillCenter, color, m);
            break;
        case Image::Type::Tiled:
            if (s) return Tiled(out, r, *s, ppu, color, m);
            break;
        case Image::Type::Filled:
            return Filled(out, s && image.preserveAspect ? PreserveAspect(r, *s) : r, image, uvMin, uvMax,
                          color, m);
        case Image::Type::Simple:
            break;
    }
    Quad(out, s && image.preserveAspect ? PreserveAspect(r, *s) : r, uvMin, uvMax, color, m);
}

}  // namespace UiGeometry

// ---- collecting ----

template <class Add>
void GlCanvas::Emit(UiBatch& batch, const Add& add) {
    // The sizes before the call mark where the new geometry begins, so clipping leaves alone what
    // earlier graphics put into the same batch. On screen nothing is cut here; the batch carries
    // its clip rectangle instead.
    const size_t vertices = batch.geometry.vertices.size(), indices = batch.geometry.indices.size();
    add(batch.geometry);
    if (worldSpace_) ClipTail(batch.geometry, vertices, indices, worldClip_);
}

UiBatch& GlCanvas::BatchFor(const Texture* texture, bool glyphs, const Material* material, bool clipped,
                            const Rect& clip) {
    // Only the latest batch may be extended. Joining an earlier one would draw this piece beneath
    // things collected in between. Reading newBatch_ here also clears it, so one request splits
    // the list once.
    if (used_ > 0 && !std::exchange(newBatch_, false)) {
        UiBatch& last = batches_[used_ - 1];
        if (last.texture == texture && last.glyphs == glyphs && last.material == material &&
            last.clipped == clipped && (!clipped || last.clip == clip))
            return last;
    }
    // Entries past used_ are left from earlier collections and are filled anew, so each field has
    // to be set again below. Use the returned reference before the next call, which may grow the
    // list.
    if (used_ == batches_.size()) batches_.emplace_back();
    UiBatch& b = batches_[used_++];
    b.texture = texture;
    b.glyphs = glyphs;
    b.material = material;
    b.clipped = clipped;
    b.clip = clip;
    b.geometry.Clear();
    return b;
}

void GlCanvas::AddText(const Text& text, bool clipped, const Rect& clip) {
    const RectTransform* rt = text.rectTransform();
    if (!rt || text.text().empty()) return;
    const Matrix4x4 m = rt->localToWorldMatrix();
    // Glyphs are rasterised at the canvas's scale, so they are sharp on screen; in world space, where
    // the scale is metres per canvas unit, at one pixel per canvas unit.
    const float scale =
        worldSpace_ ? 1.0f : std::sqrt(m(0, 0) * m(0, 0) + m(1, 0) * m(1, 0) + m(2, 0) * m(2, 0));
    // The scale is the length of the matrix's first column: (1.2, 1.6, 0) gives 2. A canvas shrunk
    // to almost nothing is laid out at 1 instead of at a useless size.
    TextLayoutSettings settings = TextLayout::SettingsOf(text, scale > 1e-4f ? scale : 1.0f);
    CachedText& cached = texts_[text.GetInstanceID()];
    // Layout is redone for a new text, for changed settings, or when the atlas has a new
    // generation, as the cached quads hold uv positions in that atlas.
    if (cached.lastUsed == 0 || !SameLayout(cached.settings, settings) ||
        cached.mesh.atlasGeneration != fonts_->atlas().generation()) {
        cached.mesh = TextLayout::Layout(settings, *fonts_);
        // Moved only now, since Layout above still had to read the settings.
        cached.settings = std::move(settings);
    }
    cached.lastUsed = frame_;
    const Material* material = text.material.get();
    // Each quad picks its batch, so order within the text is kept: glyphs, a sprite with a texture
    // of its own and more glyphs make three batches. A sprite name that is not found is passed
    // over and the rest is still drawn.
    for (const GlyphQuad& q : cached.mesh.quads) {
        if (q.isSprite()) {
            const Sprite* s = SpriteLibrary::Default().Find(q.sprite);
            if (!s) continue;
            Vector2 uvMin, uvMax;
            SpriteUv(s, uvMin, uvMax);
            Emit(BatchFor(s->texture.get(), false, material, clipped, clip),
                 [&](GlGeometry& g) { UiGeometry::Quad(g, q.rect, uvMin, uvMax, q.color, m); });
            continue;
        }
        // Atlas rows run from the top: the quad's top-left samples uvMin.
        Emit(BatchFor(nullptr, true, material, clipped, clip), [&](GlGeometry& g) {
            UiGeometry::Quad(g, q.rect, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y}, q.color, m);
        });
    }
}

void GlCanvas::AddGraphic(GameObject* go, bool clipped, const Rect& clip) {
    for (const auto& c : go->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->IsAlive() || !g->enabled()) continue;
        if (auto* text = dynamic_cast<Text*>(g)) {
            AddText(*text, clipped, clip);
            continue;
        }
        const Color color = g->drawColor();
        // A fully transparent graphic adds nothing, but one with its own material is kept because
        // that material may draw something regardless of this colour.
        if (color.a <= 0.0f && !g->material) continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        const Matrix4x4 m = rt->localToWorldMatrix();
        if (auto* image = dynamic_cast<Image*>(g)) {
            const Sprite* s = image->activeSprite();
            // Without a sprite the batch has no texture, and the geometry still carries the
            // colour.
            UiBatch& b = BatchFor(s ? s->texture.get() : nullptr, false, g->material.get(), clipped, clip);
            Emit(b, [&](GlGeometry& out) { UiGeometry::ImageQuads(out, *image, color, m); });
        } else if (auto* raw = dynamic_cast<RawImage*>(g)) {
            const Texture* t = raw->texture ? raw->texture->texture.get() : nullptr;
            UiBatch& b = BatchFor(t, false, g->material.get(), clipped, clip);
            const Rect& uv = raw->uvRect;
            Emit(b, [&](GlGeometry& out) {
                UiGeometry::Quad(out, rt->rect(), {uv.xMin(), uv.yMin()}, {uv.xMax(), uv.yMax()}, color, m);
            });
        }
    }
}

// Draws an object before its children, so children end up on top. The clip rectangle is passed by
// value and narrows for this subtree only, while worldClip_ is shared by the whole walk and has to
// be restored by hand.
void GlCanvas::Walk(GameObject* go, const Canvas* root, bool clipped, Rect clip) {
    if (!go->activeInHierarchy()) return;
    // A nested canvas that sorts on its own is drawn as a root of its own (on screen; in world
    // space it is drawn with its root).
    if (!worldSpace_ && go != root->gameObject())
        if (auto* nested = go->GetComponent<Canvas>(); nested && nested->enabled() && nested->overrideSorting)
            return;
    // On screen a mask is a scissor rectangle; in world space its edges' planes cut the geometry.
    const size_t planes = worldClip_.size();
    // An object's masks are applied before its own graphics are added, so they clip those as well
    // as the children. Several masks add up: on screen they intersect, in world space their planes
    // pile up.
    for (RectMask2D* mask : go->GetComponents<RectMask2D>())
        if (mask->enabled() && mask->rectTransform()) {
            if (worldSpace_) {
                MaskPlanes(*mask->rectTransform(), worldClip_);
                continue;
            }
            const Rect r = ScreenBounds(*mask->rectTransform());
            clip = clipped ? Intersect(clip, r) : r;
            clipped = true;
        }
    // Once the clip rectangle is empty nothing below can show, so the whole subtree is left out.
    if (!clipped || (clip.width > 0 && clip.height > 0)) {
        AddGraphic(go, clipped, clip);
        for (Transform* child : go->transform()->children()) Walk(child->gameObject(), root, clipped, clip);
    }
    // Removes the planes this object added; otherwise its masks would also cut the siblings
    // visited next. No return may come between adding planes and this line.
    worldClip_.resize(planes);
}

size_t GlCanvas::CollectWorld(FontLibrary& fonts, std::uint64_t frame, LayerMask cullingMask, Vector3 eye) {
    fonts_ = &fonts;
    frame_ = frame + 1;
    used_ = 0;
    roots_.clear();
    Runtime* rt = Runtime::Current();
    auto* system = rt ? rt->FindSystem<CanvasUpdateSystem>() : nullptr;
    if (!system) return 0;
    for (Canvas* c : system->canvases()) {
        if (!c->isActiveAndEnabled() || !c->gameObject()->scene() || !c->isRootCanvas()) continue;
        if (c->renderMode != RenderMode::WorldSpace || !cullingMask.Contains(c->gameObject()->layer()))
            continue;
        // The list position is stored as the last sort criterion, because std::sort does not keep
        // equal entries in order.
        roots_.push_back(
            {c, c->sortKey(), roots_.size(), Vector3::Distance(eye, c->transform()->position())});
    }
    // Within one sort key the farthest canvas comes first, so nearer ones are drawn over it.
    std::sort(roots_.begin(), roots_.end(), [](const DrawRoot& a, const DrawRoot& b) {
        if (a.sortKey != b.sortKey) return a.sortKey < b.sortKey;
        return a.distance != b.distance ? a.distance > b.distance : a.order < b.order;
    });
    worldSpace_ = true;
    worldRanges_.clear();
    for (const DrawRoot& d : roots_) {
        const size_t begin = used_;
        // Forces a fresh batch for each canvas. Otherwise its first graphic could join the last
        // batch of the previous canvas and fall outside its own range.
        newBatch_ = true;
        Walk(d.canvas->gameObject(), d.canvas, false, {});
        // A canvas that added nothing has not used up the request, so it is withdrawn here.
        newBatch_ = false;
        const TransparentSortKey key{Shader::kTransparentQueue, d.canvas->sortingLayerID,
                                     d.canvas->sortingOrder, d.distance};
        // The range runs from `begin` up to but not including used_. Canvases without geometry get
        // none.
        if (used_ > begin) worldRanges_.push_back({key, begin, used_});
    }
    // Walk, Emit and AddText all read this flag, so it must be off again before Collect runs.
    worldSpace_ = false;
    return used_;
}

// Also trims the text cache, which both collectors fill, so their frame numbers must come from the
// same count. An entry last used at 100 stays while frame_ is 700 and goes at 701.
size_t GlCanvas::Collect(FontLibrary& fonts, std::uint64_t frame) {
    fonts_ = &fonts;
    frame_ = frame + 1;  // 0 marks a text not laid out yet
    used_ = 0;
    roots_.clear();
    Runtime* rt = Runtime::Current();
    auto* system = rt ? rt->FindSystem<CanvasUpdateSystem>() : nullptr;
    if (system)
        for (Canvas* c : system->canvases()) {
            if (!c->isActiveAndEnabled() || !c->gameObject()->scene()) continue;
            if (c->rootCanvas()->renderMode == RenderMode::WorldSpace) continue;
            // Nested canvases that sort on their own get an entry here, and Walk skips them when
            // it meets them below another root. The two conditions must agree, or such a canvas
            // would be drawn twice or not at all.
            if (c->isRootCanvas() || c->overrideSorting) roots_.push_back({c, c->sortKey(), roots_.size()});
        }
    // Lower sort keys are drawn first, and ties keep the order of the system's canvas list.
    std::sort(roots_.begin(), roots_.end(), [](const DrawRoot& a, const DrawRoot& b) {
        return a.sortKey != b.sortKey ? a.sortKey < b.sortKey : a.order < b.order;
    });
    for (const DrawRoot& d : roots_) {
        // A nested root starts inside the masks above it.
        bool clipped = false;
        Rect clip{};
        // Walk begins at the canvas's own object and would not see masks on its ancestors, so they
        // are combined beforehand. Masks on the canvas object itself are left to Walk.
        for (Transform* t = d.canvas->transform()->parent(); t; t = t->parent())
            for (RectMask2D* mask : t->gameObject()->GetComponents<RectMask2D>())
                if (mask->enabled() && mask->rectTransform()) {
                    const Rect r = ScreenBounds(*mask->rectTransform());
                    clip = clipped ? Intersect(clip, r) : r;
                    clipped = true;
                }
        Walk(d.canvas->gameObject(), d.canvas, clipped, clip);
    }
    // Texts not drawn for a while give their layout back.
    for (auto it = texts_.begin(); it != texts_.end();)
        it = it->second.lastUsed + 600 < frame_ ? texts_.erase(it) : std::next(it);
    return used_;
}

}  // namespace Engine
