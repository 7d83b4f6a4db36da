#pragma once
// PNG files, the one reader and writer of the game: encoding pixels (rows from the bottom, as
// textures and render targets keep them) and decoding files into textures. A file that cannot be
// read gives a magenta placeholder and an error in the log naming it, so a missing picture never
// stops the game.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Texture2D.h"

namespace Engine {

// How the rows are packed. Either way the same pixels always give the same bytes.
enum class PngPacking {
    // stb's writer: each row with the filter that suits it, stb's deflate at level 8. Screenshots,
    // captures and test pictures.
    Adaptive,
    // Rows unfiltered, one deflate block of fixed codes with greedy matches: the track pictures
    // shipped in data/ (a picture of a few flat colours shrinks to a small share of its pixels),
    // which tools/track_pictures rewrites byte for byte.
    Unfiltered,
};

// PNG bytes of width x height pixels given bottom row first; 3 channels drop the alpha. Empty when
// the size does not match the pixels.
std::string EncodePng(const std::vector<Color32>& pixels, int width, int height, int channels = 4,
                      PngPacking packing = PngPacking::Adaptive);
// PNG bytes of a texture's pixels: RGB for RGB24 textures, RGBA for the others.
std::string EncodePng(const Texture2D& texture, PngPacking packing = PngPacking::Adaptive);
// Writes the PNG atomically; false with `error` set when the file cannot be written.
bool WritePng(const std::string& path, const std::vector<Color32>& pixels, int width, int height,
              std::string* error = nullptr);
// Any PNG file stb reads, at most Texture::kMaxSize on a side, with every chunk's checksum right.
// Null with `error` set otherwise.
Texture2DPtr DecodePng(const std::string& bytes, std::string& error, const std::string& name = "Texture");
// The file's texture, or the placeholder (with the error logged).
Texture2DPtr LoadTexture(const std::string& path);
// An 8x8 magenta texture, drawn where a texture could not be loaded.
Texture2DPtr PlaceholderTexture();

}  // namespace Engine
