#pragma once
// Building blocks of UI pixel tests: rectangles placed by their lower-left corner and solid images.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace TestSupport {

// A child rectangle of `size` with its lower-left corner at `at` in the parent's lower-left space.
inline Engine::RectTransform* Place(Engine::RectTransform* parent, const std::string& name,
                                    Engine::Vector2 at, Engine::Vector2 size) {
    Engine::RectTransform* rt = Engine::RectTransform::Create(name, parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(at);
    return rt;
}

// An image of one colour filling the rectangle.
inline Engine::Image* Solid(Engine::RectTransform* rt, Engine::Color c) {
    auto* image = rt->gameObject()->AddComponent<Engine::Image>();
    image->color = c;
    return image;
}

}  // namespace TestSupport
