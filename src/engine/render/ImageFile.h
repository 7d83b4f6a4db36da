#pragma once
// PNG files through stb: encoding pixels (rows from the bottom, as textures and render targets keep
// them) and decoding files into textures. A file that cannot be read gives a magenta placeholder
// and an error in the log naming it, so a missing picture never stops the game.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace Engine {

// PNG bytes of width x height pixels given bottom row first; 3 channels drop the alpha.
std::string EncodePng(const std::vector<Color32>& pixels, int width, int height, int channels = 4);
// Writes the PNG atomically; false with `error` set when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<Color32>& pixels, int width, int height,
              std::string* error = nullptr);
// Null with `error` set when the bytes are no image stb can read.
Texture2DPtr DecodePng(const std::string& bytes, std::string& error, const std::string& name = "Texture");
// The file's texture, or the placeholder (with the error logged).
Texture2DPtr LoadTexture(const std::string& path);
// An 8x8 magenta texture, drawn where a texture could not be loaded.
Texture2DPtr PlaceholderTexture();

}  // namespace Engine
