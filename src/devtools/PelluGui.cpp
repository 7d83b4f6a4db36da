/*
 * Wraps the engine's immediate GUI with buttons that remember their press and scroll views that
 * glide. Button state lives in the GUI under an id made from the shortened label, while scroll
 * state is passed in and returned by value, so a caller who drops the result loses the movement.
 * EndScrollView does the scrolling work in a fixed order: limits, pointer, inertia, then the
 * cut-off for slow speeds. The remaining functions build plain textures and put them into a theme.
 */
#include "devtools/PelluGui.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/gui/Gui.h"

namespace Pellucor::Gui {

namespace G = Engine::Gui;
using Engine::Vector2;

std::string PelluGui::CutLabel(std::string_view label) {
    size_t chars = 0;
    // Bytes of the form 10xxxxxx continue a character and are passed over. The cut falls on the
    // lead byte of character 31: with two-byte characters that is index 60, so 60 bytes are kept.
    // A label of exactly 30 characters runs through the loop and is returned whole.
    for (size_t i = 0; i < label.size(); ++i) {
        // Count lead bytes only, so a character is never split.
        if ((static_cast<unsigned char>(label[i]) & 0xC0) == 0x80) continue;
        if (chars == maxButtonLabelLength) return std::string(label.substr(0, i));
        ++chars;
    }
    return std::string(label);
}

bool PelluGui::Button(std::string_view label, bool isPressed) {
    const std::string text = CutLabel(label);
    Engine::GuiTheme& skin = G::skin();
    // The id comes from the shortened text, so GetButtonState has to shorten its label in the same
    // way to find this state.
    const Engine::GuiControlId id = G::GetControlId(text);
    auto state = static_cast<ButtonState::State>(G::GetControlState(id));

    Engine::GuiButtonOptions options;
    options.style = &skin.button;
    options.labelStyle = &skin.label;  // centred in the button
    options.showActive = isPressed || state == ButtonState::State::Pressed;
    // The limit is a squared distance: 0.01 stands for a movement of 0.1.
    options.cancelDragSquared = minDelta;
    const Engine::GuiButtonResult r = G::ButtonEx(text, options);

    bool clicked = false;
    // The order matters: a click or a cancelled drag ends the press before a new press is
    // considered. A button held under the pointer matches no branch and keeps its state; leaving
    // it resets the state.
    if (r.clicked) {
        state = ButtonState::State::Default;
        clicked = true;
    } else if (r.dragCancelled) {
        // The press became a drag: its release will not click.
        state = ButtonState::State::Default;
    } else if (r.pressedThisFrame) {
        state = ButtonState::State::Pressed;
    } else if (!r.hovered) {
        state = ButtonState::State::Default;
    }
    // The id reported by ButtonEx is preferred; the one computed above serves when the result
    // carries none.
    G::SetControlState(r.id ? r.id : id, static_cast<int>(state));
    return clicked;
}

PelluGui::ButtonState::State PelluGui::GetButtonState(std::string_view label) {
    const int v = G::GetControlState(G::GetControlId(CutLabel(label)));
    // The stored state is a plain integer, so a value other than Pressed is read as Default.
    return v == static_cast<int>(ButtonState::State::Pressed) ? ButtonState::State::Pressed
                                                              : ButtonState::State::Default;
}

PelluGui::ScrollViewState PelluGui::BeginScrollView(ScrollViewState state,
                                                    const Engine::GuiLayoutOptions& options) {
    state.position = G::BeginScrollView(state.position, false, false, options);
    return state;
}

PelluGui::ScrollViewState PelluGui::BeginScrollView(ScrollViewState state, bool alwaysShowHorizontal,
                                                    bool alwaysShowVertical,
                                                    const Engine::GuiLayoutOptions& options) {
    state.position = G::BeginScrollView(state.position, alwaysShowHorizontal, alwaysShowVertical, options);
    return state;
}

PelluGui::ScrollViewState PelluGui::EndScrollView(ScrollViewState state) {
    const Engine::GuiScrollViewInfo view = G::EndScrollView();
    const Vector2 content = view.contentSize;
    const Engine::Rect visible = view.visibleRect;

    // The engine GUI draws and handles input in one pass per frame, so the limits are applied
    // every frame.
    const float maxX = content.x - visible.width;
    const float maxY = content.y - visible.height;
    if (state.position.x >= maxX) {
        state.position.x = maxX;
        // Speed is dropped together with the position, or the glide would keep pushing against the
        // edge.
        state.velocity.x = 0.0f;
    }
    if (state.position.y >= maxY) {
        state.position.y = maxY;
        state.velocity.y = 0.0f;
    }
    if (state.position.x < 0.0f) {
        state.velocity.x = 0.0f;
        state.position.x = 0.0f;
    }
    if (state.position.y < 0.0f) {
        state.velocity.y = 0.0f;
        state.position.y = 0.0f;
    }

    const Engine::GuiPointer pointer = G::Pointer();
    if (visible.Contains(pointer.position)) {
        // Motion while held; a release frame carries the motion made before the release. GUI
        // pointer deltas point the same way on every platform, so none needs its sign turned.
        const bool dragged =
            (pointer.down || pointer.released) && !pointer.pressed && pointer.delta.y != 0.0f;
        if (dragged) {
            const float dy = pointer.delta.y;
            // The content follows the pointer: at scale 1, a delta of 5 takes position 40 to 35
            // and sets the speed to -500 per second. Only vertical drags scroll, and the
            // horizontal speed is reset.
            state.position.y -= dy * G::matrix().scale.y;
            state.velocity = Vector2(0.0f, -dy * ScrollViewSettings::scrollFactor);
        }
        if (pointer.released) state.hasLetGo = true;
        // Tested after the release, so a press wins if both fall in one frame. Touching a gliding
        // view stops it at once.
        if (pointer.pressed) {
            state.hasLetGo = false;
            state.velocity = Vector2(0.0f, 0.0f);
        }
    }

    // The stored speed moves the view only after letting go; while the pointer is held, the drag
    // alone does. The new position may pass a limit, which the next call corrects.
    if (state.hasLetGo) {
        const float dt = Engine::Time::deltaTime();
        state.position += state.velocity * dt;
        // At very long frames the slow-down would overshoot and turn the view around.
        const float slow = std::clamp(dt * dt * ScrollViewSettings::slowDownRate, 0.0f, 1.0f);
        state.velocity -= state.velocity * slow;
    }
    // Compares squared lengths, so speeds up to 0.1 are set to zero and the glide ends instead of
    // creeping on.
    if (state.velocity.sqrMagnitude() <= ScrollViewSettings::inertiaThreshold)
        state.velocity = Vector2(0.0f, 0.0f);
    return state;
}

void PelluGui::Label(std::string_view text, const Engine::GuiLayoutOptions& options) {
    G::Label(text, options);
}

bool PelluGui::Toggle(std::string_view label, bool value) {
    // The scope object must live until the function returns, so that the toggle and its label
    // share one row.
    G::HorizontalScope row;
    value = G::Toggle(label, value);
    G::Label(label);
    return value;
}

void PelluGui::Toggle(std::string_view label, bool* value) {
    // A null pointer draws nothing at all, not even the label.
    if (value) *value = Toggle(label, *value);
}

std::shared_ptr<Engine::Texture2D> PelluGui::CreateTexture(Engine::Color colour) {
    auto texture = std::make_shared<Engine::Texture2D>(4, 4, Engine::TextureFormat::RGBA32, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture->SetPixel(x, y, colour);
    texture->Apply();
    return texture;
}

std::shared_ptr<Engine::Texture2D> PelluGui::CreateTextureWithBorder(int width, int height,
                                                                     int borderThickness,
                                                                     Engine::Color borderColor,
                                                                     Engine::Color backgroundColor) {
    auto texture = std::make_shared<Engine::Texture2D>(width, height);
    const int w = texture->width(), h = texture->height();  // sizes made valid by the texture
    // Negative thickness becomes 0 and draws no frame. With 8 x 8 pixels and thickness 2, columns
    // and rows 0, 1, 6 and 7 are border and a 4 x 4 middle remains; from thickness 4 on the border
    // fills everything.
    const int t = std::clamp(borderThickness, 0, std::max(w, h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool border = x < t || x >= w - t || y < t || y >= h - t;
            texture->SetPixel(x, y, border ? borderColor : backgroundColor);
        }
    }
    texture->Apply();
    return texture;
}

Engine::GuiTheme& PelluGui::GeneratePelluSkin(Engine::GuiTheme& skin) {
    // Two textures serve all nine backgrounds set below; what is not assigned here keeps its look
    // from the given theme.
    const std::shared_ptr<Engine::Texture2D> black = CreateTexture(Engine::Color(0, 0, 0, 1));
    const std::shared_ptr<Engine::Texture2D> grey = CreateTexture(Engine::Color(0.5f, 0.5f, 0.5f, 1));
    skin.button.normal.background = black;
    skin.horizontalScrollbar.normal.background = black;
    skin.horizontalScrollbar.active.background = black;
    skin.verticalScrollbar.normal.background = black;
    skin.verticalScrollbar.active.background = black;
    skin.button.active.background = grey;
    skin.button.hover.background = grey;
    skin.horizontalScrollbarThumb.normal.background = grey;
    skin.verticalScrollbarThumb.normal.background = grey;
    return skin;
}

}  // namespace Pellucor::Gui
