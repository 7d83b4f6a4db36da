#pragma once
// A region of a texture drawn by images: its rectangle in texture pixels, the nine-slice border
// (left, bottom, right, top) and the pixels that make one world unit. Rectangles count pixels from
// the texture's bottom-left, as the texture's own rows do.
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

namespace Engine {

struct Sprite {
    std::string name;
    int textureWidth = 0;
    int textureHeight = 0;
    Rect rect{};
    Vector4 border{};  // x left, y bottom, z right, w top
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    // The image it is cut from; without one the sprite draws as plain white (tinted).
    std::shared_ptr<const Texture> texture;

    // A sprite covering a whole texture of that size.
    static Sprite Whole(std::string name, int width, int height) {
        Sprite s;
        s.name = std::move(name);
        s.textureWidth = width;
        s.textureHeight = height;
        s.rect = Rect(0, 0, static_cast<float>(width), static_cast<float>(height));
        return s;
    }
    // Of a texture: the whole of it.
    static Sprite Whole(std::string name, std::shared_ptr<const Texture> texture) {
        Sprite s = Whole(std::move(name), texture ? texture->width() : 0, texture ? texture->height() : 0);
        s.texture = std::move(texture);
        return s;
    }
    bool hasBorder() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

}  // namespace Engine
