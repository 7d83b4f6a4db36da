/*
 * Draws the cars' small square textures in code: starter liveries, paints, sponsor decals and an
 * empty picture. Each request builds a name, and Picture returns the kept texture of that name or
 * makes the pixels and keeps the result. Patterned pictures go through Draw, which asks a function
 * for the colour at each pixel centre, while plain ones go through Fill. The map in Kept is the
 * shared state, and the engine's asset release can empty it of unused pictures.
 */
#include "content/cars/CarTextures.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/assets/AssetCaches.h"

namespace Pellucor::Quarnvane::Content {

namespace {

constexpr int kSize = 128;

// One channel 0..1 to a byte, rounded half away from zero as std::lround does: v - floor(v) is
// exact for these magnitudes, so comparing it with one half rounds the same way without the call.
std::uint8_t ToByte(float value) {
    // Clamping first keeps the cast within 0..255; a NaN comes out of fmax as 0. For example, 0.5
    // gives 127.5, whole is 127, the rest is exactly one half, and the result is 128.
    const float v = std::fmin(std::fmax(value, 0.0f), 1.0f) * 255.0f;
    const int whole = static_cast<int>(v);
    return static_cast<std::uint8_t>(v - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

Engine::Color32 ToBytes(Engine::Color c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

// The pictures made so far, by name: every car shares them. Those no car uses any more go when the
// engine releases unreferenced assets; they are drawn again when asked for.
Engine::Texture2DPtr& Kept(const std::string& name) {
    static std::map<std::string, Engine::Texture2DPtr> made;
    // A static initialiser runs once, so the release callback is added on the first call only.
    static const int cache =
        Engine::AssetCaches::Add([] { return Engine::AssetCaches::ReleaseUnshared(made); });
    (void)cache;
    // A new name gets a null entry, which Picture takes as "not made yet". References into a
    // std::map stay valid while other names are added.
    return made[name];
}

// A picture of the given pixels (`pixels()` makes them), made once per name.
template <class Pixels>
Engine::Texture2DPtr Picture(const std::string& name, Pixels&& pixels) {
    Engine::Texture2DPtr& cached = Kept(name);
    // On a hit `pixels` is never called, so repeated requests cost only the look-up.
    if (cached) return cached;
    auto t = std::make_shared<Engine::Texture2D>(kSize, kSize, Engine::TextureFormat::RGBA32, false, name);
    t->SetPixels32(pixels());
    t->wrapMode = Engine::TextureWrapMode::Clamp;
    t->Apply(false);
    cached = t;
    return t;
}

// A picture whose pixel at (u, v), both 0..1 from the bottom-left, is f(u, v).
template <class F>
Engine::Texture2DPtr Draw(const std::string& name, F&& f) {
    // Samples at pixel centres: column 0 is u = 0.5 / 128 = 0.0039 and column 127 is u = 0.9961,
    // so f never sees exactly 0 or 1. Capturing f by reference works because Picture runs this
    // before it returns.
    return Picture(name, [&f] {
        std::vector<Engine::Color32> px(static_cast<std::size_t>(kSize * kSize));
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                px[static_cast<std::size_t>(y * kSize + x)] = ToBytes(
                    f((static_cast<float>(x) + 0.5f) / kSize, (static_cast<float>(y) + 0.5f) / kSize));
        return px;
    });
}

// A picture of one colour.
Engine::Texture2DPtr Fill(const std::string& name, Engine::Color c) {
    return Picture(name, [c] {
        return std::vector<Engine::Color32>(static_cast<std::size_t>(kSize * kSize), ToBytes(c));
    });
}

// Repeatable noise in 0..1 from the low 16 bits of a mixed integer. The same pixel always gets the
// same value, so a picture drawn again after a release looks as before. The arithmetic is unsigned
// because its overflow must wrap.
float Hash(int x, int y) {
    unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>(h & 0xFFFF) / 65535.0f;
}

}  // namespace

// Patterns and shapes are read once per picture, not once per pixel.
Engine::Texture2DPtr CarTextures::Starter(const std::string& pattern, Engine::Color stripe) {
    const Engine::Color base{0.94f, 0.94f, 0.92f, 1.0f};
    enum { kNone, kStripes, kBand, kChecker, kTwoTone, kDiagonal, kChevrons };
    // A pattern not listed here becomes kNone and gives a plain base-coloured picture.
    const int kind = pattern == "stripes"    ? kStripes
                     : pattern == "band"     ? kBand
                     : pattern == "checker"  ? kChecker
                     : pattern == "twotone"  ? kTwoTone
                     : pattern == "diagonal" ? kDiagonal
                     : pattern == "chevrons" ? kChevrons
                                             : kNone;
    return Draw("Starter_" + pattern, [&](float u, float v) {
        bool s = false;
        switch (kind) {
            case kStripes:
                s = std::fabs(v - 0.55f) < 0.08f || std::fabs(v - 0.3f) < 0.04f;
                break;
            case kBand:
                s = v > 0.35f && v < 0.6f;
                break;
            case kChecker:
                // Columns are 1/16 wide and rows 1/8 high. At u = 0.1, v = 0.2 the cell is column
                // 1, row 1, whose even sum takes the stripe colour. The limit of 0.35 cuts the
                // third row short.
                s = v < 0.35f && ((static_cast<int>(u * 16) + static_cast<int>(v * 8)) % 2 == 0);
                break;
            case kTwoTone:
                s = v < 0.45f;
                break;
            case kDiagonal:
                // The sum repeats every 0.5, so along u a stripe returns every 0.25 and covers 28%
                // of that step.
                s = std::fmod(u * 2.0f + v, 0.5f) < 0.14f;
                break;
            case kChevrons:
                // The distance from v = 0.5 shifts the stripes: one starting at u = 0.167 in the
                // middle starts at 0.067 near v = 0.8, which makes a point towards larger u.
                s = v > 0.2f && v < 0.8f && std::fmod(u * 3.0f + std::fabs(v - 0.5f), 0.5f) < 0.12f;
                break;
            default:
                break;
        }
        return s ? stripe : base;
    });
}

Engine::Texture2DPtr CarTextures::Paint(const CarPaint& paint) {
    const Engine::Color c = paint.color;
    const bool flake = paint.pattern == "flake";
    // Patterns other than "flake" and "brushed" are painted as one flat colour.
    if (!flake && paint.pattern != "brushed") return Fill("Paint_" + paint.part, c);
    return Draw("Paint_" + paint.part, [&](float u, float v) {
        // Flake scales each pixel by 0.8 to 1.15, where u * kSize gives back the pixel's column.
        // Brushed brightens from about 0.75 at the bottom to 1.10 at the top, with fine sine
        // streaks across v. Products above 1 are clamped by ToByte.
        const float k = flake ? 0.8f + 0.35f * Hash(static_cast<int>(u * kSize), static_cast<int>(v * kSize))
                              : 0.75f + 0.35f * v + 0.06f * std::sin(v * 90.0f);
        return Engine::Color{c.r * k, c.g * k, c.b * k, 1.0f};
    });
}

Engine::Texture2DPtr CarTextures::Sponsor(const CarSponsor& s) {
    enum { kNone, kBand, kDisc, kRing, kStar, kChevron, kDiamond, kBars, kBolt };
    const int shape = s.shape == "band"      ? kBand
                      : s.shape == "disc"    ? kDisc
                      : s.shape == "ring"    ? kRing
                      : s.shape == "star"    ? kStar
                      : s.shape == "chevron" ? kChevron
                      : s.shape == "diamond" ? kDiamond
                      : s.shape == "bars"    ? kBars
                      : s.shape == "bolt"    ? kBolt
                                             : kNone;
    // The decal sits on the doors: u 0.3..0.7 along the car, v 0.2..0.8 up the body.
    return Draw("Sponsor_" + s.part, [&](float u, float v) {
        // The door's edges map to the unit square: u = 0.3 gives x = -1 and v = 0.8 gives y = 1.
        // Pixels beyond the door are evaluated too, with values outside -1..1.
        const float x = (u - 0.5f) / 0.2f, y = (v - 0.5f) / 0.3f;  // -1..1 over the door
        auto radius = [&] { return std::sqrt(x * x + y * y); };
        int inside = 0;  // 0 none, 1 colour, 2 accent
        switch (shape) {
            case kBand:
                inside = std::fabs(y) < 0.35f ? (std::fabs(y) < 0.12f ? 2 : 1) : 0;
                break;
            case kDisc: {
                const float r = radius();
                inside = r < 0.8f ? (r < 0.45f ? 2 : 1) : 0;
                break;
            }
            case kRing: {
                const float r = radius();
                inside = (r < 0.85f && r > 0.55f) ? 1 : 0;
                break;
            }
            case kStar:
                // The limit is 0.65 + 0.2 * cos(5 * angle), swinging between 0.45 and 0.85 five
                // times a turn, with one point along +x.
                inside = radius() < 0.45f + 0.4f * std::cos(5.0f * std::atan2(y, x)) * 0.5f + 0.2f ? 1 : 0;
                break;
            case kChevron:
                // The centre line runs from x = 0 at mid-height to x = 0.64 at |y| = 0.8, so the
                // tip points towards smaller x.
                inside = (std::fabs(y) < 0.8f && std::fabs(x - std::fabs(y) * 0.8f) < 0.3f) ? 1 : 0;
                break;
            case kDiamond:
                inside =
                    std::fabs(x) + std::fabs(y) < 0.9f ? (std::fabs(x) + std::fabs(y) < 0.4f ? 2 : 1) : 0;
                break;
            case kBars:
                // Adding 2 keeps the fmod argument positive across the shape, since fmod keeps the
                // sign of a negative one. Bars start at x = -0.5, 0 and 0.5, and a fourth is cut
                // off at -0.9.
                inside =
                    (std::fabs(y) < 0.7f && std::fabs(x) < 0.9f && std::fmod(x + 2.0f, 0.5f) < 0.25f) ? 1 : 0;
                break;
            case kBolt:
                // Two slanted strokes, each 0.4 wide, whose centres jump from x = -0.15 to 0.15 at
                // y = 0 to form the zigzag.
                inside = (std::fabs(y) < 0.85f && std::fabs(x + y * 0.5f - (y > 0 ? 0.15f : -0.15f)) < 0.2f)
                             ? 1
                             : 0;
                break;
            default:
                break;
        }
        // Everything outside the shape is transparent; an unknown shape leaves the whole decal so.
        if (inside == 0) return Engine::Color::clear();
        return inside == 2 ? s.accent : s.color;
    });
}

Engine::Texture2DPtr CarTextures::Clear() {
    // The static pointer holds its own reference for the rest of the run, so every call returns
    // the same picture.
    static Engine::Texture2DPtr clear = Fill("Clear", Engine::Color::clear());
    return clear;
}

}  // namespace Pellucor::Quarnvane::Content
