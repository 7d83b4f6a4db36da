#pragma once
// What a raw image shows: a texture known by name and size, and the image itself when there is one
// (without it the raw image draws plain white, tinted).
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace Engine {

struct UITexture {
    std::string name;
    int width = 0;
    int height = 0;
    std::shared_ptr<const Texture> texture;

    static UITexture Of(std::shared_ptr<const Texture> image) {
        UITexture t;
        if (image) {
            t.name = image->name;
            t.width = image->width();
            t.height = image->height();
        }
        t.texture = std::move(image);
        return t;
    }
};

}  // namespace Engine
