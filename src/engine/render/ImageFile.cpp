#include "engine/render/ImageFile.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/io/Debug.h"
#include "engine/io/Files.h"

namespace Engine {

namespace {

void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

std::string EncodePng(const std::vector<Color32>& pixels, int width, int height, int channels) {
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
        return {};
    channels = channels == 3 ? 3 : 4;
    // PNG stores the top row first.
    std::vector<unsigned char> rows(static_cast<size_t>(width) * static_cast<size_t>(height) *
                                    static_cast<size_t>(channels));
    size_t o = 0;
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const Color32& c =
                pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
            rows[o++] = c.r;
            rows[o++] = c.g;
            rows[o++] = c.b;
            if (channels == 4) rows[o++] = c.a;
        }
    std::string out;
    if (!stbi_write_png_to_func(Append, &out, width, height, channels, rows.data(), width * channels))
        return {};
    return out;
}

bool WritePng(const std::string& path, const std::vector<Color32>& pixels, int width, int height,
              std::string* error) {
    const std::string bytes = EncodePng(pixels, width, height);
    if (bytes.empty()) {
        if (error) *error = "no pixels to write";
        return false;
    }
    return Files::WriteAllTextAtomic(path, bytes, error);
}

Texture2DPtr DecodePng(const std::string& bytes, std::string& error, const std::string& name) {
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &n, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "unreadable image";
        return nullptr;
    }
    auto texture = std::make_shared<Texture2D>(w, h, TextureFormat::RGBA32, false, name);
    std::vector<Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    // Textures keep the bottom row first.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = data + (static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + x) * 4;
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = {p[0], p[1],
                                                                                                p[2], p[3]};
        }
    stbi_image_free(data);
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

Texture2DPtr PlaceholderTexture() {
    auto texture = std::make_shared<Texture2D>(8, 8, TextureFormat::RGBA32, false, "Placeholder");
    texture->Fill({255, 0, 255, 255});
    texture->Apply();
    return texture;
}

Texture2DPtr LoadTexture(const std::string& path) {
    std::string error;
    std::optional<std::string> bytes = Files::ReadAllText(path, &error);
    Texture2DPtr texture;
    if (bytes) texture = DecodePng(*bytes, error, path);
    if (texture) return texture;
    Debug::LogError("Cannot load the texture '" + path + "': " + (error.empty() ? "unreadable" : error));
    return PlaceholderTexture();
}

}  // namespace Engine
