#include "content/cars/CarTextures.h"

#include <cmath>
#include <functional>
#include <map>

namespace Pellucor::Quarnvane::Content {

namespace {

constexpr int kSize = 128;

Engine::Color32 ToBytes(Engine::Color c) {
    auto b = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
    };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// A picture whose pixel at (u, v), both 0..1 from the bottom-left, is f(u, v).
// Drawn once per name: every car shares its pictures.
Engine::Texture2DPtr Draw(const std::string& name, const std::function<Engine::Color(float, float)>& f) {
    static std::map<std::string, Engine::Texture2DPtr> drawn;
    Engine::Texture2DPtr& cached = drawn[name];
    if (cached) return cached;
    auto t = std::make_shared<Engine::Texture2D>(kSize, kSize, Engine::TextureFormat::RGBA32, false, name);
    std::vector<Engine::Color32> px(static_cast<std::size_t>(kSize * kSize));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            px[static_cast<std::size_t>(y * kSize + x)] =
                ToBytes(f((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize));
    t->SetPixels32(px);
    t->wrapMode = Engine::TextureWrapMode::Clamp;
    t->Apply(false);
    cached = t;
    return t;
}

float Hash(int x, int y) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

}  // namespace

Engine::Texture2DPtr CarTextures::Starter(const std::string& pattern, Engine::Color stripe) {
    const Engine::Color base{0.94f, 0.94f, 0.92f, 1.0f};
    return Draw("Starter_" + pattern, [&](float u, float v) {
        bool s = false;
        if (pattern == "stripes")
            s = std::fabs(v - 0.55f) < 0.08f || std::fabs(v - 0.3f) < 0.04f;
        else if (pattern == "band")
            s = v > 0.35f && v < 0.6f;
        else if (pattern == "checker")
            s = v < 0.35f && ((static_cast<int>(u * 16) + static_cast<int>(v * 8)) % 2 == 0);
        else if (pattern == "twotone")
            s = v < 0.45f;
        else if (pattern == "diagonal")
            s = std::fmod(u * 2.0f + v, 0.5f) < 0.14f;
        else if (pattern == "chevrons")
            s = v > 0.2f && v < 0.8f && std::fmod(u * 3.0f + std::fabs(v - 0.5f), 0.5f) < 0.12f;
        return s ? stripe : base;
    });
}

Engine::Texture2DPtr CarTextures::Paint(const CarPaint& paint) {
    const Engine::Color c = paint.color;
    return Draw("Paint_" + paint.part, [&](float u, float v) {
        if (paint.pattern == "flake") {
            const float n = Hash(static_cast<int>(u * kSize), static_cast<int>(v * kSize));
            const float k = 0.8f + 0.35f * n;
            return Engine::Color{c.r * k, c.g * k, c.b * k, 1.0f};
        }
        if (paint.pattern == "brushed") {
            const float k = 0.75f + 0.35f * v + 0.06f * std::sin(v * 90.0f);
            return Engine::Color{c.r * k, c.g * k, c.b * k, 1.0f};
        }
        return c;
    });
}

Engine::Texture2DPtr CarTextures::Sponsor(const CarSponsor& s) {
    // The decal sits on the doors: u 0.3..0.7 along the car, v 0.2..0.8 up the body.
    return Draw("Sponsor_" + s.part, [&](float u, float v) {
        const float x = (u - 0.5f) / 0.2f, y = (v - 0.5f) / 0.3f;  // -1..1 over the door
        const float r = std::sqrt(x * x + y * y);
        const float a = std::atan2(y, x);
        int inside = 0;  // 0 none, 1 colour, 2 accent
        if (s.shape == "band")
            inside = std::fabs(y) < 0.35f ? (std::fabs(y) < 0.12f ? 2 : 1) : 0;
        else if (s.shape == "disc")
            inside = r < 0.8f ? (r < 0.45f ? 2 : 1) : 0;
        else if (s.shape == "ring")
            inside = (r < 0.85f && r > 0.55f) ? 1 : 0;
        else if (s.shape == "star")
            inside = r < 0.45f + 0.4f * std::cos(5.0f * a) * 0.5f + 0.2f ? 1 : 0;
        else if (s.shape == "chevron")
            inside = (std::fabs(y) < 0.8f && std::fabs(x - std::fabs(y) * 0.8f) < 0.3f) ? 1 : 0;
        else if (s.shape == "diamond")
            inside = std::fabs(x) + std::fabs(y) < 0.9f ? (std::fabs(x) + std::fabs(y) < 0.4f ? 2 : 1) : 0;
        else if (s.shape == "bars")
            inside =
                (std::fabs(y) < 0.7f && std::fabs(x) < 0.9f && std::fmod(x + 2.0f, 0.5f) < 0.25f) ? 1 : 0;
        else if (s.shape == "bolt")
            inside =
                (std::fabs(y) < 0.85f && std::fabs(x + y * 0.5f - (y > 0 ? 0.15f : -0.15f)) < 0.2f) ? 1 : 0;
        if (inside == 0) return Engine::Color::clear();
        return inside == 2 ? s.accent : s.color;
    });
}

Engine::Texture2DPtr CarTextures::Clear() {
    static Engine::Texture2DPtr clear = Draw("Clear", [](float, float) { return Engine::Color::clear(); });
    return clear;
}

}  // namespace Pellucor::Quarnvane::Content
