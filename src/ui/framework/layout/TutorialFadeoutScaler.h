#pragma once
// Frames a named object for the tutorials: its own frame sits over the target, and four panels
// darken the menu outside it. It keeps looking for the target every frame until one exists.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace Engine {
class RectTransform;
}

namespace Pellucor::Quarnvane::UI {

class SafeAreaCanvasScaler;

class TutorialFadeoutScaler : public Engine::Behaviour {
public:
    Engine::RectTransform* leftFadeout = nullptr;
    Engine::RectTransform* rightFadeout = nullptr;
    Engine::RectTransform* topFadeout = nullptr;
    Engine::RectTransform* bottomFadeout = nullptr;
    std::string targetObjectName;
    Engine::Vector2 extraSize;
    Engine::Vector2 posOffset;

    Engine::RectTransform* target() const { return target_; }

    void Handle();
    void Start() override;
    void Update() override { Handle(); }

private:
    void ShowFrame(bool shown);

    SafeAreaCanvasScaler* scaler_ = nullptr;
    Engine::RectTransform* target_ = nullptr;
};

}  // namespace Pellucor::Quarnvane::UI
