#pragma once
// Where content sits inside a rectangle: text alignment and the child alignment of layout groups.
namespace Engine {

enum class TextAnchor : unsigned char {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// 0, 0.5 or 1 along x (left to right) or along y (top to bottom) for axis 0 or 1.
inline float AlignmentOnAxis(TextAnchor a, int axis) {
    const int i = static_cast<int>(a);
    return axis == 0 ? static_cast<float>(i % 3) * 0.5f : static_cast<float>(i / 3) * 0.5f;
}

}  // namespace Engine
