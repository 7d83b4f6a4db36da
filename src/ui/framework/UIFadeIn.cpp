/*
 * StartFade records each graphic's colour, and Update lowers the alpha from those records until
 * the graphics are disabled. The records pair with All() by position, so graphics must not be
 * added, removed or nulled during a fade.
 */
#include "ui/framework/UIFadeIn.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Graphic.h"

namespace Pellucor::Quarnvane::UI {

std::vector<Engine::Graphic*> UIFadeIn::All() const {
    std::vector<Engine::Graphic*> all;
    if (background) all.push_back(background);
    for (auto* g : images)
        if (g) all.push_back(g);
    for (auto* g : labels)
        if (g) all.push_back(g);
    return all;
}

void UIFadeIn::StartFade() {
    fading_ = true;
    done_ = false;
    elapsed_ = 0.0f;
    startColors_.clear();
    for (auto* g : All()) startColors_.push_back(g->color);
}

void UIFadeIn::Update() {
    if (!fading_) return;
    elapsed_ += Engine::Time::unscaledDeltaTime();
    // With a delay of 0.5 and a duration of 0.5, elapsed 0.75 gives t = 0.5. A zero duration
    // avoids the division and jumps to 1 once the delay is over.
    float t = duration > 0.0f ? Engine::Mathf::Clamp01((elapsed_ - startDelay) / duration)
                              : (elapsed_ >= startDelay ? 1.0f : 0.0f);
    Apply(t);
    if (t >= 1.0f) {
        fading_ = false;
        done_ = true;
        for (auto* g : All()) g->SetEnabled(false);
    }
}

void UIFadeIn::Apply(float t) {
    auto all = All();
    for (size_t i = 0; i < all.size() && i < startColors_.size(); ++i) {
        // Starts from the recorded colour, since scaling the current one would compound each
        // frame: alpha 0.8 at t = 0.5 gives 0.4.
        Engine::Color c = startColors_[i];
        c.a = c.a * (1.0f - t);
        all[i]->color = c;
    }
}

}  // namespace Pellucor::Quarnvane::UI
