#pragma once
// What a raw image shows: a texture known by name and size, with an opaque handle for the renderer.
#include <memory>
#include <string>

namespace Engine {

struct UITexture {
    std::string name;
    int width = 0;
    int height = 0;
    std::shared_ptr<void> handle;  // the renderer's texture, when there is one
};

}  // namespace Engine
