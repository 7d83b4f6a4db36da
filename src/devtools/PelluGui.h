#pragma once
// The maker's small immediate-mode widgets for developer screens, on the engine's GUI. Buttons are
// touch-friendly: a press that turns into a drag is cancelled. Scroll views scroll by dragging and
// keep moving with inertia after the pointer lets go:
//
//   state = PelluGui::BeginScrollView(state);   // state kept between frames by the caller
//   ... draw the content ...
//   state = PelluGui::EndScrollView(state);
//
// Call from OnGUI only, once per frame per widget.
#include <memory>
#include <string>
#include <string_view>

#include "engine/gui/GuiTheme.h"
#include "engine/gui/GuiTypes.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture2D.h"

namespace Pellucor::Gui {

class PelluGui {
public:
    // Squared pointer movement within one frame that cancels a button press.
    static constexpr float minDelta = 0.01f;
    // Longest label a button shows, in characters.
    static constexpr size_t maxButtonLabelLength = 30;

    // What the GUI keeps per button between frames.
    struct ButtonState {
        enum class State { Default = 0, Pressed = 1 };
        State state = State::Default;
    };

    struct ScrollViewState {
        Engine::Vector2 position{};  // scroll offset
        Engine::Vector2 velocity{};
        bool hasLetGo = false;
    };

    struct ScrollViewSettings {
        static inline float scrollFactor = 100.0f;
        static inline float inertiaThreshold = 0.01f;
        static inline float slowDownRate = 200.0f;
    };

    // True once, on the release that completes a press on this button. `isPressed` draws it
    // pressed. Labels longer than 30 characters are cut to their first 30.
    static bool Button(std::string_view label, bool isPressed = false);
    // The state the GUI keeps for the button with that label in the current window (drawing pass
    // only).
    static ButtonState::State GetButtonState(std::string_view label);

    // Opens a scroll view at state.position; returns the state with the position the view is
    // drawn at.
    static ScrollViewState BeginScrollView(ScrollViewState state,
                                           const Engine::GuiLayoutOptions& options = {});
    static ScrollViewState BeginScrollView(ScrollViewState state, bool alwaysShowHorizontal,
                                           bool alwaysShowVertical,
                                           const Engine::GuiLayoutOptions& options = {});
    // Closes the scroll view and applies dragging, inertia and the content's limits.
    static ScrollViewState EndScrollView(ScrollViewState state);

    static void Label(std::string_view text, const Engine::GuiLayoutOptions& options = {});
    // A row of the GUI's toggle showing `label`, then a plain label with the same text; returns
    // the toggle's value.
    static bool Toggle(std::string_view label, bool value);
    static void Toggle(std::string_view label, bool* value);

    // A 4 x 4 RGBA texture without mipmaps, every pixel `colour`.
    static std::shared_ptr<Engine::Texture2D> CreateTexture(Engine::Color colour);
    // A width x height texture of `backgroundColor` with a frame of `borderColor`, `borderThickness`
    // pixels wide on each side.
    static std::shared_ptr<Engine::Texture2D> CreateTextureWithBorder(int width, int height,
                                                                      int borderThickness,
                                                                      Engine::Color borderColor,
                                                                      Engine::Color backgroundColor);
    // Restyles `skin` in place: black button and scroll-bar backgrounds, grey pressed and hovered
    // buttons and scroll-bar thumbs. Returns `skin`.
    static Engine::GuiTheme& GeneratePelluSkin(Engine::GuiTheme& skin);

    // `label` cut to its first `maxButtonLabelLength` characters (UTF-8 aware).
    static std::string CutLabel(std::string_view label);
};

}  // namespace Pellucor::Gui
