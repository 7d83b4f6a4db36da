#pragma once
// Axis-aligned 2-D rectangle: position of the minimum corner (x, y) and size (width, height).
#include <algorithm>

#include "engine/math/Vector2.h"

namespace Engine {

struct Rect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Corners as stored; a negative size puts max below min.
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {xMin(), yMin()}; }
    constexpr Vector2 max() const { return {xMax(), yMax()}; }
    void SetMinMax(Vector2 mn, Vector2 mx) { *this = MinMaxRect(mn.x, mn.y, mx.x, mx.y); }

    // Half-open: the min edges are inside, the max edges are not. A negative size counts as the
    // same rectangle spanned from the other corner.
    bool Contains(Vector2 p) const {
        float x0 = std::min(xMin(), xMax()), x1 = std::max(xMin(), xMax());
        float y0 = std::min(yMin(), yMax()), y1 = std::max(yMin(), yMax());
        return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1;
    }
    // True when the interiors overlap; rectangles that only touch along an edge do not.
    bool Overlaps(const Rect& o) const {
        float ax0 = std::min(xMin(), xMax()), ax1 = std::max(xMin(), xMax());
        float ay0 = std::min(yMin(), yMax()), ay1 = std::max(yMin(), yMax());
        float bx0 = std::min(o.xMin(), o.xMax()), bx1 = std::max(o.xMin(), o.xMax());
        float by0 = std::min(o.yMin(), o.yMax()), by1 = std::max(o.yMin(), o.yMax());
        return bx1 > ax0 && bx0 < ax1 && by1 > ay0 && by0 < ay1;
    }

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
        v("width", width);
        v("height", height);
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Engine
