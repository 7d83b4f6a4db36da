/*
 * Greys out an object and its children and can put them back. Initialize records each child's
 * material or colour once, on the first call of EnableEffect or DisableEffect; children added
 * afterwards are not covered. Images change to a shared grey material, while texts and raw images
 * get a computed grey colour.
 */
#include "ui/framework/effects/UIGreyScaleEffect.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

// Has to run while the children still have their normal look, because what it records is what
// DisableEffect restores.
void UIGreyScaleEffect::Initialize() {
    material = greyScaleShader ? std::make_shared<Engine::Material>(greyScaleShader, "GreyScale") : nullptr;
    componentList.clear();
    for (Engine::Image* image : gameObject()->GetComponentsInChildren<Engine::Image>(true))
        if (!IsIgnoreObject(image))
            componentList.push_back({.image = image, .defaultMaterial = image->material});
    for (Engine::Text* text : gameObject()->GetComponentsInChildren<Engine::Text>(true))
        if (!IsIgnoreObject(text)) componentList.push_back({.text = text, .defaultColor = text->color});
    for (Engine::RawImage* raw : gameObject()->GetComponentsInChildren<Engine::RawImage>(true))
        if (!IsIgnoreObject(raw)) componentList.push_back({.rawImage = raw, .defaultColor = raw->color});
    isInitialized = true;
}

Engine::Color UIGreyScaleEffect::Grey(const Engine::Color& c, float brightness) {
    // The weights add up to 1, so at brightness 1 white stays white and pure red becomes 0.3;
    // alpha is kept.
    const float y = (0.3f * c.r + 0.59f * c.g + 0.11f * c.b) * brightness;
    return {y, y, y, c.a};
}

void UIGreyScaleEffect::EnableEffect() {
    if (!isInitialized) Initialize();
    // The shader may be set after the effect was created.
    if (!material && greyScaleShader)
        material = std::make_shared<Engine::Material>(greyScaleShader, "GreyScale");
    if (material) material->SetFloat(brightnessProperty, brightness);
    for (ChildComponents& c : componentList) {
        if (c.image) c.image->material = material;
        // Worked out from the recorded colour, not the current one, so enabling twice does not
        // darken it further.
        if (c.text) c.text->color = Grey(c.defaultColor, brightness);
        if (c.rawImage) c.rawImage->color = Grey(c.defaultColor, brightness);
    }
}

void UIGreyScaleEffect::DisableEffect() {
    if (!isInitialized) Initialize();
    for (ChildComponents& c : componentList) {
        if (c.image) c.image->material = c.defaultMaterial;
        if (c.text) c.text->color = c.defaultColor;
        if (c.rawImage) c.rawImage->color = c.defaultColor;
    }
}

bool UIGreyScaleEffect::IsIgnoreObject(const Engine::GameObject* object) const {
    // Only the listed object itself is exempt; its children turn grey unless they are listed too.
    return std::find(ignoreObjects.begin(), ignoreObjects.end(), object) != ignoreObjects.end();
}

bool UIGreyScaleEffect::IsIgnoreObject(const Engine::Component* component) const {
    return component && IsIgnoreObject(component->gameObject());
}
