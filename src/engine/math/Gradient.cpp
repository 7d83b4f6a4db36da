#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {

// Finds the keys around t in one pass, without relying on their order: `below` is the latest key at
// or before t, `above` the earliest key at or after t (-1 when none). Ties keep the first listed key.
template <class Key>
void Bracket(const std::vector<Key>& keys, float t, int& below, int& above) {
    below = above = -1;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        float k = keys[i].time;
        if (k <= t && (below < 0 || k > keys[below].time)) below = i;
        if (k >= t && (above < 0 || k < keys[above].time)) above = i;
    }
}

// Weight of `above` between the two bracketing keys; 0 and 1 mean "take that key as it is".
template <class Key>
float Mix(const std::vector<Key>& keys, float t, int below, int above, GradientMode mode, int& a, int& b) {
    if (below < 0 && above < 0) below = above = 0;  // only with NaN key times
    if (below < 0) below = above;
    if (above < 0) above = below;
    a = below;
    b = above;
    if (mode == GradientMode::Fixed) return 1.0f;
    float span = keys[above].time - keys[below].time;
    return span > 0.0f ? (t - keys[below].time) / span : 0.0f;
}

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
    std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& x, auto& y) { return x.time < y.time; });
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& x, auto& y) { return x.time < y.time; });
}

Color Gradient::Evaluate(float t) const {
    t = std::isnan(t) ? 0.0f : Mathf::Clamp01(t);
    Color c = Color::white();
    int below, above, a, b;
    if (!colorKeys.empty()) {
        Bracket(colorKeys, t, below, above);
        float w = Mix(colorKeys, t, below, above, mode, a, b);
        c = w >= 1.0f ? colorKeys[b].color : Color::Lerp(colorKeys[a].color, colorKeys[b].color, w);
    }
    c.a = 1.0f;
    if (!alphaKeys.empty()) {
        Bracket(alphaKeys, t, below, above);
        float w = Mix(alphaKeys, t, below, above, mode, a, b);
        c.a = w >= 1.0f ? alphaKeys[b].alpha : Mathf::Lerp(alphaKeys[a].alpha, alphaKeys[b].alpha, w);
    }
    return c;
}

}  // namespace Engine
