#pragma once
// A full set of styles for the immediate-mode GUI, one per widget kind, plus named custom styles.
// A new skin has the engine's default look; Gui::SetSkin makes a skin current for the frame.
#include <string>
#include <string_view>
#include <vector>

#include "engine/gui/GuiStyle.h"

namespace Engine {

class GuiTheme {
public:
    GuiTheme();

    std::string name = "Default";
    GuiStyle box{"box"};
    GuiStyle button{"button"};
    GuiStyle toggle{"toggle"};
    GuiStyle label{"label"};
    GuiStyle textField{"textfield"};
    GuiStyle window{"window"};
    GuiStyle horizontalSlider{"horizontalslider"};
    GuiStyle horizontalSliderThumb{"horizontalsliderthumb"};
    GuiStyle horizontalScrollbar{"horizontalscrollbar"};
    GuiStyle horizontalScrollbarThumb{"horizontalscrollbarthumb"};
    GuiStyle verticalScrollbar{"verticalscrollbar"};
    GuiStyle verticalScrollbarThumb{"verticalscrollbarthumb"};
    GuiStyle scrollView{"scrollview"};
    std::vector<GuiStyle> customStyles;

    // A built-in style by its name or a custom style, names compared without case ("Box", "box");
    // null when there is none.
    const GuiStyle* FindStyle(std::string_view styleName) const;
    GuiStyle* FindStyle(std::string_view styleName);
    // As FindStyle, but logs a warning and gives the label style when the name is unknown.
    const GuiStyle& GetStyle(std::string_view styleName) const;

    // The skin every frame starts with.
    static GuiTheme& Default();
};

}  // namespace Engine
