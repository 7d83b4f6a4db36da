#pragma once
// Turns a whole UI subtree grey and back: images get a grey material, texts and raw images a grey
// of their own colour. The elements are recorded once, on first use; the listed objects (not their
// children) are left alone.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

namespace Engine {
class GameObject;
class Image;
class RawImage;
class Text;
}  // namespace Engine

class UIGreyScaleEffect : public Engine::Behaviour {
public:
    static constexpr const char* brightnessProperty = "_BrightnessAmount";

    // One recorded element: exactly one of image, text and rawImage is set.
    struct ChildComponents {
        Engine::Image* image = nullptr;
        Engine::MaterialPtr defaultMaterial;
        Engine::Text* text = nullptr;
        Engine::RawImage* rawImage = nullptr;
        Engine::Color defaultColor;
    };

    float brightness = 1.0f;
    std::vector<Engine::GameObject*> ignoreObjects;
    Engine::ShaderPtr greyScaleShader;
    Engine::MaterialPtr material;
    std::vector<ChildComponents> componentList;
    bool isInitialized = false;

    void Initialize();
    void EnableEffect();
    void DisableEffect();
    bool IsIgnoreObject(const Engine::GameObject* object) const;
    bool IsIgnoreObject(const Engine::Component* component) const;
    // The grey of a colour at this brightness, its alpha kept.
    static Engine::Color Grey(const Engine::Color& c, float brightness);

    void Awake() override { Initialize(); }
};
