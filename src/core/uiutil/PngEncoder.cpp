/*
 * Passes a texture's pixels, read through GetPixels32 whatever the format, to the engine's encoder
 * with a matching channel count.
 */
#include "core/uiutil/PngEncoder.h"

#include "engine/render/ImageFile.h"
#include "engine/render/Texture2D.h"

namespace Pellucor::Utils {

std::string EncodeToPNG(const Engine::Texture2D& texture) {
    const int channels = texture.format() == Engine::TextureFormat::RGB24 ? 3 : 4;
    return Engine::EncodePng(texture.GetPixels32(), texture.width(), texture.height(), channels);
}

}  // namespace Pellucor::Utils
