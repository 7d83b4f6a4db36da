#pragma once
// The box a label's text takes up, in the label's own space (origin at its pivot, z = 0), from the
// engine's text metrics: the text's preferred width and height, placed in the label's rectangle by
// its alignment. Text without visible characters has an empty box at the alignment point.
#include "engine/math/Bounds.h"

namespace Engine {
class Text;
}

namespace Pellucor::Utils {

Engine::Bounds GetTextBounds(const Engine::Text& label);

}  // namespace Pellucor::Utils
