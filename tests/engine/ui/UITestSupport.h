#pragma once
// Shared fixture: a runtime on the virtual clock, a 1000×500 screen and a screen-space canvas, with
// helpers to build boxes and to touch the screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UITest {

class UIFixture : public ::testing::Test {
protected:
    Engine::Runtime rt;
    Engine::InputSystem& input = Engine::InputSystem::Get();
    Engine::RectTransform* root = nullptr;
    Engine::Canvas* canvas = nullptr;

    UIFixture() {
        Engine::Screen::SetResolution(1000, 500);
        root = Engine::RectTransform::Create("Canvas");
        canvas = root->gameObject()->AddComponent<Engine::Canvas>();
    }

    // A centre-anchored box of the given size at a position relative to its parent's centre.
    Engine::RectTransform* Box(const std::string& name, Engine::Vector2 at, Engine::Vector2 size,
                               Engine::Transform* parent = nullptr) {
        auto* rt = Engine::RectTransform::Create(name, parent ? parent : root);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
        return rt;
    }
    // A box with an image that pointer events hit.
    Engine::Image* ImageBox(const std::string& name, Engine::Vector2 at, Engine::Vector2 size,
                            Engine::Transform* parent = nullptr) {
        return Box(name, at, size, parent)->gameObject()->AddComponent<Engine::Image>();
    }

    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) rt.StepFrame();
    }
    void Down(Engine::Vector2 p, int id = 0) { input.QueueTouch(id, Engine::TouchPhase::Began, p); }
    void MoveTo(Engine::Vector2 p, int id = 0) { input.QueueTouch(id, Engine::TouchPhase::Moved, p); }
    void Up(Engine::Vector2 p, int id = 0) { input.QueueTouch(id, Engine::TouchPhase::Ended, p); }
    void Tap(Engine::Vector2 p, int id = 0) {
        Down(p, id);
        Frame();
        Up(p, id);
        Frame();
    }
};

inline void ExpectNear(Engine::Vector2 a, Engine::Vector2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace UITest
