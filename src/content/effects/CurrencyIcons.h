#pragma once
// The icons that fly into the top bar, drawn in code in the menus' palette: a gold coin with a rim
// and a notch, a faceted blue gem and an orange experience star. Also the emitter that flies them.
#include <memory>

#include "enums/Currency.h"

namespace Engine {
class Texture2D;
class Transform;
}  // namespace Engine

class CoinParticleController;
namespace Pellucor::Quarnvane {
class CurrencyDisplayBar;
}  // namespace Pellucor::Quarnvane

namespace Pellucor::Quarnvane::Content {

enum class CurrencyIcon { Coin, Gem, Xp };

// The icon's texture (64 x 64, made once).
std::shared_ptr<Engine::Texture2D> CurrencyIconTexture(CurrencyIcon icon);

// A stopped emitter of the icon under `parent`, flying to `target` and holding back `currency` on
// `bar` (both may be set later).
::CoinParticleController* BuildCurrencyEmitter(CurrencyIcon icon, Currency currency,
                                               Engine::Transform* parent, Engine::Transform* target,
                                               CurrencyDisplayBar* bar);

}  // namespace Pellucor::Quarnvane::Content
