#pragma once
// Alpha and interaction switches for a whole subtree. Groups multiply their alphas and combine
// their switches up the hierarchy until a group that ignores its parents.
#include "engine/core/Component.h"

namespace Engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    // Clamped to 0..1; NaN becomes 0.
    void SetAlpha(float a);

    // Combined over the enabled groups on the object and its ancestors.
    static float GroupAlpha(const GameObject* go);
    static bool GroupsAllowInteraction(const GameObject* go);
    static bool GroupsBlockRaycasts(const GameObject* go);

private:
    float alpha_ = 1.0f;
};

}  // namespace Engine
