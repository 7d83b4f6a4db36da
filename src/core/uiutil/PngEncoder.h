#pragma once
// PNG encoding of a texture's pixels: 8 bits per channel, RGB for RGB24 textures and RGBA for the
// others, rows from the top as PNG stores them (textures keep theirs from the bottom).
#include <string>

namespace Engine {
class Texture2D;
}

namespace Pellucor::Utils {

// The bytes of the PNG file.
std::string EncodeToPNG(const Engine::Texture2D& texture);

}  // namespace Pellucor::Utils
