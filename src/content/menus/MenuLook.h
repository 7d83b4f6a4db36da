#pragma once
// The menus' look, drawn in code: one palette, a rounded-rectangle sprite that every panel, button
// and popup is sliced from, a round dot for icons, and helpers that place rectangles, labels and
// buttons on the UI tree the same way on every screen.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace Engine {
class Image;
class RectTransform;
class Text;
struct Sprite;
class Transform;
}  // namespace Engine

namespace Engine {
class Button;
class CanvasGroup;
}  // namespace Engine

namespace Pellucor::Quarnvane::UI::Common {
class ResponsiveButton;
}

namespace Pellucor::Quarnvane::Content::Menus {

namespace Palette {
inline constexpr Engine::Color background{0.10f, 0.13f, 0.20f, 1.0f};
inline constexpr Engine::Color panel{0.17f, 0.22f, 0.33f, 1.0f};
inline constexpr Engine::Color panelEdge{0.05f, 0.07f, 0.12f, 1.0f};
inline constexpr Engine::Color accent{0.98f, 0.62f, 0.10f, 1.0f};
inline constexpr Engine::Color secondary{0.27f, 0.55f, 0.90f, 1.0f};
inline constexpr Engine::Color text{0.96f, 0.97f, 1.0f, 1.0f};
inline constexpr Engine::Color dim{0.60f, 0.66f, 0.78f, 1.0f};
inline constexpr Engine::Color doorSlat{0.42f, 0.45f, 0.50f, 1.0f};
inline constexpr Engine::Color doorGroove{0.28f, 0.30f, 0.34f, 1.0f};
inline constexpr Engine::Color shade{0.0f, 0.0f, 0.0f, 0.55f};
}  // namespace Palette

// The shared sprites, made once.
std::shared_ptr<const Engine::Sprite> RoundedSprite();
std::shared_ptr<const Engine::Sprite> DotSprite();
// A white ring with soft edges, a fifth of its radius thick: the loading circle fills it.
std::shared_ptr<const Engine::Sprite> RingSprite();

// A child rectangle anchored between anchorMin and anchorMax of its parent, inset by the offsets.
Engine::RectTransform* Rect(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchorMin,
                            Engine::Vector2 anchorMax, Engine::Vector2 offsetMin = {},
                            Engine::Vector2 offsetMax = {});
// The rectangle stretched over its whole parent.
Engine::RectTransform* Fill(const std::string& name, Engine::Transform* parent);
Engine::Image* Solid(Engine::RectTransform* rect, Engine::Color color, bool rounded = false);
Engine::Text* Label(Engine::RectTransform* rect, const std::string& text, float size,
                    Engine::Color color = Palette::text);
// The text shows the string-table entry of that key id in the selected language, and follows a
// change of language.
Engine::Text* Captioned(Engine::Text* text, std::int64_t keyId);
// A label showing a string-table entry.
Engine::Text* Caption(Engine::RectTransform* rect, std::int64_t keyId, float size,
                      Engine::Color color = Palette::text);
// A square of `side` UI units centred at `at` of its parent: an icon that keeps its aspect
// whatever the parent's shape.
Engine::RectTransform* Square(const std::string& name, Engine::Transform* parent, Engine::Vector2 at,
                              float side);
// A rounded button with a darker edge and a centred label; it looks dimmed while it cannot be
// pressed.
UI::Common::ResponsiveButton* Button(const std::string& name, Engine::Transform* parent,
                                     Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                                     const std::string& label, Engine::Color color);
// The same with the label from the string table.
UI::Common::ResponsiveButton* Button(const std::string& name, Engine::Transform* parent,
                                     Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                                     std::int64_t labelKey, Engine::Color color);

// Dims a button (its edge, face and label together) while it is not interactable, so that a button
// that cannot be pressed looks so. The button's own switch counts, not a popup's fade.
class DimWhenNotInteractable : public Engine::Behaviour {
public:
    static constexpr float dimmedAlpha = 0.4f;
    Engine::Button* button = nullptr;
    Engine::CanvasGroup* group = nullptr;
    void LateUpdate() override;
};

// The frame of a popup: a root over the whole layer (with a canvas group for the fades), a shade
// behind it that reaches past the safe area to the screen's edges, and a rounded card between
// cardMin and cardMax, returned in card.
Engine::RectTransform* PopupFrame(Engine::Transform* parent, const std::string& name, Engine::Vector2 cardMin,
                                  Engine::Vector2 cardMax, Engine::RectTransform*& card);
// A popup of class T on its frame, with the card as the content its animations move.
template <class T>
T* PopupShell(Engine::Transform* parent, const std::string& name, Engine::Vector2 cardMin,
              Engine::Vector2 cardMax, Engine::RectTransform*& card) {
    Engine::RectTransform* root = PopupFrame(parent, name, cardMin, cardMax, card);
    auto* popup = root->gameObject()->AddComponent<T>();
    popup->content = card;
    return popup;
}

}  // namespace Pellucor::Quarnvane::Content::Menus
