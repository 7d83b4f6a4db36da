#pragma once
// A whole-number 2-D size or position, such as a capture resolution in pixels.
namespace Pellucor::Utils {

struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vector2Int&) const = default;

    template <class V>
    void Fields(V& v) {
        v("x", x);
        v("y", y);
    }
};

}  // namespace Pellucor::Utils
