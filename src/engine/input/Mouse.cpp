/*
 * Keeps the pointer state directly in controls, with no separate copy, and reports each control it
 * writes through the caller's list. Motion and scroll add up over a frame, so BeginFrame must zero
 * them before the frame's events arrive; position and buttons persist.
 */
#include "engine/input/Mouse.h"

namespace Engine {

Mouse::Mouse() : InputDevice(Device::Mouse, "Mouse") {
    position_ = AddControl("position", ControlKind::Vector2, static_cast<int>(PointerControl::Position));
    delta_ = AddControl("delta", ControlKind::Vector2, static_cast<int>(PointerControl::Delta));
    scroll_ = AddControl("scroll", ControlKind::Vector2, static_cast<int>(PointerControl::Scroll));
    press_ = AddControl("press", ControlKind::Button, static_cast<int>(PointerControl::Press));
    left_ = AddControl("leftButton", ControlKind::Button, static_cast<int>(PointerControl::LeftButton));
    right_ = AddControl("rightButton", ControlKind::Button, static_cast<int>(PointerControl::RightButton));
    middle_ = AddControl("middleButton", ControlKind::Button, static_cast<int>(PointerControl::MiddleButton));
}

InputControl* Mouse::button(PointerControl which) const {
    switch (which) {
        case PointerControl::LeftButton:
            return left_;
        case PointerControl::RightButton:
            return right_;
        case PointerControl::MiddleButton:
            return middle_;
        case PointerControl::Press:
            return press_;
        default:
            return nullptr;
    }
}

// An unknown button has no control and reads as not pressed.
bool Mouse::IsPressed(PointerControl which) const {
    InputControl* b = button(which);
    return b && b->ReadFloat() > 0.5f;
}

void Mouse::BeginFrame(std::vector<InputControl*>& written) {
    // Comparing first means an idle mouse adds nothing to the list.
    if (delta_->ReadVector2() != Vector2{}) {
        delta_->Write(Vector2{});
        written.push_back(delta_);
    }
    if (scroll_->ReadVector2() != Vector2{}) {
        scroll_->Write(Vector2{});
        written.push_back(scroll_);
    }
}

void Mouse::MoveTo(Vector2 p, std::vector<InputControl*>& written) {
    // Must come before the position write, because it needs the old position. Moving from (10, 10)
    // to (13, 10) and then (18, 10) in one frame gives (3, 0) + (5, 0) = (8, 0).
    delta_->Write(delta_->ReadVector2() + (p - position_->ReadVector2()));
    position_->Write(p);
    written.push_back(position_);
    written.push_back(delta_);
}

bool Mouse::SetButton(PointerControl which, bool down, std::vector<InputControl*>& written) {
    // Press has no state of its own: it is redirected to the left button, and the mirroring below
    // keeps the two equal.
    if (which == PointerControl::Press) which = PointerControl::LeftButton;
    InputControl* b = button(which);
    if (!b || IsPressed(which) == down) return false;
    b->Write(down ? 1.0f : 0.0f);
    written.push_back(b);
    if (b == left_) {
        press_->Write(down ? 1.0f : 0.0f);
        written.push_back(press_);
    }
    return true;
}

void Mouse::AddScroll(Vector2 s, std::vector<InputControl*>& written) {
    scroll_->Write(scroll_->ReadVector2() + s);
    written.push_back(scroll_);
}

}  // namespace Engine
