#pragma once
// The top bar's gold and gem amounts with their icons, and the currency icons that fly into them:
// the facade with its gold, gem and experience emitters, the image emitter, and the view that
// draws the icons over the menus.
namespace Engine {
class RectTransform;
class Transform;
}  // namespace Engine

class MenuCurrencyParticles;

namespace Pellucor::Quarnvane::UI {
class WalletAmountsDisplay;
}

namespace Pellucor::Quarnvane::Content::Menus {

struct TopBarAmounts {
    UI::WalletAmountsDisplay* display = nullptr;
    Engine::Transform* coinIcon = nullptr;
    Engine::Transform* gemIcon = nullptr;
    Engine::Transform* xpTarget = nullptr;
};

// The icons and amounts in the top bar's upper band.
TopBarAmounts BuildTopBarAmounts(Engine::Transform* topBar);
// Over everything else on `canvas`: the emitters fly to the top bar's icons.
::MenuCurrencyParticles* BuildCurrencyParticles(Engine::RectTransform* canvas, const TopBarAmounts& bar);

}  // namespace Pellucor::Quarnvane::Content::Menus
