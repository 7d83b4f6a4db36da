#pragma once
// How the tracks of a zone look (data/tracks/looks/ZoneLooks.json): the ground, the sky, the sun
// and haze, the colours of the props and the podium. Only pictures read it; nothing of it reaches
// the physics, so a race runs the same in every look.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/serialization/Enum.h"
#include "enums/GameEnums.h"

namespace Pellucor::Quarnvane::Content {

// The trees' shape: broad crowns, or stacked cones of spruce and pine.
enum class TreeShape { round, conifer };
ENGINE_ENUM(TreeShape, round, conifer)

struct ZoneLook {
    Zone zone = Zone::NewZealand;
    Engine::Color ground{0.30f, 0.45f, 0.22f};  // the open ground around the roads
    Engine::Color dirt{0.45f, 0.32f, 0.20f};    // dirt roads and dirt ground
    Engine::Color gravel{0.55f, 0.52f, 0.47f};
    Engine::Color sky{0.26f, 0.46f, 0.80f};      // the sky overhead
    Engine::Color horizon{0.74f, 0.80f, 0.86f};  // the haze the far ground fades into
    Engine::Color skyGround{0.45f, 0.42f, 0.36f};
    Engine::Color sun{1.0f, 0.95f, 0.85f};
    float sunIntensity = 1.0f;
    float sunPitch = 42;  // degrees above the horizon
    float sunYaw = -35;
    Engine::Color ambient{0.50f, 0.54f, 0.60f};
    float fogStart = 60;
    float fogEnd = 650;
    TreeShape trees = TreeShape::round;
    Engine::Color foliage{0.20f, 0.40f, 0.16f};
    Engine::Color trunk{0.36f, 0.25f, 0.16f};
    Engine::Color rock{0.48f, 0.47f, 0.45f};
    Engine::Color barrier{0.82f, 0.82f, 0.82f};
    Engine::Color accent{0.85f, 0.15f, 0.12f};  // the podium's steps and banner, the tyre stacks' band

    template <class V>
    void Fields(V& v) {
        v("zone", zone);
        v("ground", ground);
        v("dirt", dirt);
        v("gravel", gravel);
        v("sky", sky);
        v("horizon", horizon);
        v("skyGround", skyGround);
        v("sun", sun);
        v("sunIntensity", sunIntensity);
        v("sunPitch", sunPitch);
        v("sunYaw", sunYaw);
        v("ambient", ambient);
        v("fogStart", fogStart);
        v("fogEnd", fogEnd);
        v("trees", trees);
        v("foliage", foliage);
        v("trunk", trunk);
        v("rock", rock);
        v("barrier", barrier);
        v("accent", accent);
    }
};

struct ZoneLooks {
    std::vector<ZoneLook> zones;

    // The zone's look; a zone without one gets the default look.
    const ZoneLook& Of(Zone zone) const;

    template <class V>
    void Fields(V& v) {
        v("zones", zones);
    }
};

// Reads and checks the looks file. A missing file is no error: every zone then has the default
// look. False with `error` naming the file and the first bad value; `out` is then left as it was.
bool LoadZoneLooks(const std::string& path, ZoneLooks& out, std::string& error);
// "" when every look can be drawn, else what is wrong.
std::string ValidateZoneLooks(const ZoneLooks& looks);

}  // namespace Pellucor::Quarnvane::Content
