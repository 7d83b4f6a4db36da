#pragma once
// The glowing border of the menus' upgrade and card-pack cards: the glow control on the card with
// its glow material, and the card's glow clip, which animates the control's values while it runs.
namespace Engine {
class Image;
}

class UpgradeCardGlowEffectControl;

namespace Pellucor::Quarnvane::Content::Menus {

// Gives `card` its glow material and puts the glow control and its clip on the card's object.
::UpgradeCardGlowEffectControl* AddCardGlow(Engine::Image& card);

}  // namespace Pellucor::Quarnvane::Content::Menus
