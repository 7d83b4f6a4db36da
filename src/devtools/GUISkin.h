#pragma once
// The look of the immediate-mode developer GUI: styles of its buttons, labels and scroll bars
// (designer data asset).
// Minimal for now: no fields yet.
#include "engine/assets/Asset.h"

namespace Pellucor::Gui {

class GUISkin : public Engine::AssetOf<GUISkin> {
public:
    template <class V>
    void Fields(V&) {}
};

}  // namespace Pellucor::Gui
