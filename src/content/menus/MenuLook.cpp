/*
 * Draws the menus' white sprites pixel by pixel and builds UI objects from them, so that one shape
 * serves in whatever colour its image is given. Placement goes through Rect; Solid and Label then
 * put an image or a text on the rectangle it returns, and buttons and popup frames are stacks of
 * such rectangles. Later siblings draw over earlier ones, so the order of calls inside a builder
 * is also its layering. The sprites are built on first use and then shared between images.
 */
#include "content/menus/MenuLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/localization/LocalizedCaption.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "ui/framework/buttons/ResponsiveButton.h"
#include "ui/framework/sound/MenuSoundComponents.h"

namespace Pellucor::Quarnvane::Content::Menus {

namespace {

// A white shape with soft edges: coverage from the signed distance to a rounded square.
std::shared_ptr<const Engine::Sprite> MakeShape(const char* name, int size, float radius, int border) {
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    texture->name = name;
    const float half = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Folding the pixel about the centre lets one formula serve all four corners. px and
            // py tell how far it lies beyond an inner square of half-side half - radius, which is
            // 8 for size 64 and radius 24.
            const float px = std::fabs(x + 0.5f - half) - (half - radius);
            const float py = std::fabs(y + 0.5f - half) - (half - radius);
            // Beyond the inner square this is the distance to it, inside it a negative number.
            // With size 64 and radius 24, pixel (0, 32) has px 23.5 and py -7.5, so outside is
            // 23.5 and alpha 0.5; the corner pixel (0, 0) gives about 33.2 and alpha 0.
            const float outside =
                std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f);
            const float alpha = std::clamp(radius - outside, 0.0f, 1.0f);
            texture->SetPixel(x, y, {1, 1, 1, alpha});
        }
    texture->Apply();
    auto sprite = std::make_shared<Engine::Sprite>(Engine::Sprite::Whole(name, texture));
    const float b = static_cast<float>(border);
    sprite->border = {b, b, b, b};
    return sprite;
}

}  // namespace

std::shared_ptr<const Engine::Sprite> RoundedSprite() {
    // The border of 28 is wider than the radius of 24, so slicing keeps the whole curve in the
    // corners and stretches only the 8 pixels between them. A larger radius needs a larger border.
    static const auto sprite = MakeShape("MenuRounded", 64, 24.0f, 28);
    return sprite;
}

std::shared_ptr<const Engine::Sprite> RingSprite() {
    static const auto sprite = [] {
        constexpr int size = 128;
        // The outer rim stops at 63 of the 64 pixels to the texture's side, so the ring isn't cut
        // off there; inner comes to 49.14.
        constexpr float outer = size * 0.5f - 1.0f, inner = outer * 0.78f;
        auto texture = std::make_shared<Engine::Texture2D>(size, size);
        texture->name = "MenuRing";
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const float r = std::hypot(x + 0.5f - size * 0.5f, y + 0.5f - size * 0.5f);
                // The nearer rim sets the coverage: r = 62.5 gives 0.5, r = 56 is clamped to 1,
                // and the hole goes negative and is clamped to 0.
                const float alpha = std::clamp(std::min(outer - r, r - inner), 0.0f, 1.0f);
                texture->SetPixel(x, y, {1, 1, 1, alpha});
            }
        texture->Apply();
        return std::make_shared<Engine::Sprite>(Engine::Sprite::Whole("MenuRing", texture));
    }();
    return sprite;
}

std::shared_ptr<const Engine::Sprite> DotSprite() {
    // With the radius at half the size the inner square shrinks to a point, which leaves a circle.
    // It has no border, so it is meant to be scaled whole, not sliced.
    static const auto sprite = MakeShape("MenuDot", 64, 32.0f, 0);
    return sprite;
}

Engine::RectTransform* Rect(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchorMin,
                            Engine::Vector2 anchorMax, Engine::Vector2 offsetMin, Engine::Vector2 offsetMax) {
    Engine::RectTransform* rect = Engine::RectTransform::Create(name, parent);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
    return rect;
}

Engine::RectTransform* Fill(const std::string& name, Engine::Transform* parent) {
    return Rect(name, parent, {0, 0}, {1, 1});
}

Engine::Image* Solid(Engine::RectTransform* rect, Engine::Color color, bool rounded) {
    auto* image = rect->gameObject()->AddComponent<Engine::Image>();
    image->color = color;
    if (rounded) {
        image->sprite = RoundedSprite();
        image->type = Engine::Image::Type::Sliced;
    }
    return image;
}

Engine::Text* Label(Engine::RectTransform* rect, const std::string& value, float size, Engine::Color color) {
    auto* text = rect->gameObject()->AddComponent<Engine::Text>();
    text->fontSize = size;
    text->color = color;
    text->alignment = Engine::TextAnchor::MiddleCenter;
    // A long translation shrinks (to 60 % at most) rather than cut a word or leave its rectangle.
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = size * 0.6f;
    text->resizeTextMaxSize = size;
    text->SetText(value);
    return text;
}

Engine::Text* Captioned(Engine::Text* text, std::int64_t keyId) {
    auto* caption = text->gameObject()->AddComponent<Engine::LocalizedCaption>();
    caption->target = text;
    // The target and the key must both be set before the refresh that fills the text.
    caption->SetEntry(keyId);
    caption->RefreshString();
    return text;
}

Engine::Text* Caption(Engine::RectTransform* rect, std::int64_t keyId, float size, Engine::Color color) {
    return Captioned(Label(rect, "", size, color), keyId);
}

Engine::RectTransform* Square(const std::string& name, Engine::Transform* parent, Engine::Vector2 at,
                              float side) {
    // Both anchors are the same point, so the parent's size has no part in the result: side 36
    // gives offsets of -18 and 18.
    const float half = side * 0.5f;
    return Rect(name, parent, at, at, {-half, -half}, {half, half});
}

UI::Common::ResponsiveButton* Button(const std::string& name, Engine::Transform* parent,
                                     Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                                     const std::string& label, Engine::Color color) {
    Engine::RectTransform* rect = Rect(name, parent, anchorMin, anchorMax);
    Solid(rect, Palette::panelEdge, true);
    auto* engineButton = rect->gameObject()->AddComponent<Engine::Button>();
    // The face is inset by 6 at the sides, 10 below and 4 above, so the edge colour behind it
    // shows thickest at the bottom.
    Solid(Rect("Face", rect, {0, 0}, {1, 1}, {6, 10}, {-6, -4}), color, true);
    Label(Rect("Label", rect, {0, 0}, {1, 1}, {10, 10}, {-10, -4}), label, 44);
    auto* button = rect->gameObject()->AddComponent<UI::Common::ResponsiveButton>();
    rect->gameObject()->AddComponent<UI::ButtonClickSound>();
    auto* dim = rect->gameObject()->AddComponent<DimWhenNotInteractable>();
    dim->button = engineButton;
    dim->group = rect->gameObject()->AddComponent<Engine::CanvasGroup>();
    return button;
}

UI::Common::ResponsiveButton* Button(const std::string& name, Engine::Transform* parent,
                                     Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                                     std::int64_t labelKey, Engine::Color color) {
    UI::Common::ResponsiveButton* button = Button(name, parent, anchorMin, anchorMax, "", color);
    // The base overload has made one empty label, which is the text found here; the caption then
    // fills it.
    if (Engine::Text* label = button->gameObject()->GetComponentInChildren<Engine::Text>(true))
        Captioned(label, labelKey);
    return button;
}

void DimWhenNotInteractable::LateUpdate() {
    if (!button || !group) return;
    const float alpha = button->interactable() ? 1.0f : dimmedAlpha;
    // The state is polled each frame, so a caller only has to switch the button. Any other alpha
    // written to this group is replaced on the next pass.
    if (group->alpha() != alpha) group->SetAlpha(alpha);
}

Engine::RectTransform* PopupFrame(Engine::Transform* parent, const std::string& name, Engine::Vector2 cardMin,
                                  Engine::Vector2 cardMax, Engine::RectTransform*& card) {
    Engine::RectTransform* root = Fill(name, parent);
    root->gameObject()->AddComponent<Engine::CanvasGroup>();
    Solid(Rect("Shade", root, {0, 0}, {1, 1}, {-4000, -4000}, {4000, 4000}), Palette::shade);
    card = Rect("Content", root, cardMin, cardMax);
    Solid(card, Palette::panelEdge, true);
    // The card's own image is the edge; this face, 8 units smaller on each side, leaves it visible
    // as a frame.
    Solid(Rect("Face", card, {0, 0}, {1, 1}, {8, 8}, {-8, -8}), Palette::panel, true);
    return root;
}

}  // namespace Pellucor::Quarnvane::Content::Menus
