#include "content/menus/MenuCurrency.h"

#include <array>
#include <memory>
#include <string>

#include "content/effects/CurrencyIcons.h"
#include "content/menus/MenuLook.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "presentation/effects/CoinParticleController.h"
#include "presentation/effects/CurrencyParticleView.h"
#include "presentation/effects/DynamicParticleController.h"
#include "presentation/effects/MenuCurrencyParticles.h"
#include "ui/menus/WalletAmountsDisplay.h"

namespace Pellucor::Quarnvane::Content::Menus {

namespace {

std::shared_ptr<const Engine::Sprite> IconSprite(CurrencyIcon icon) {
    static std::array<std::shared_ptr<const Engine::Sprite>, 3> sprites;
    auto& slot = sprites[static_cast<std::size_t>(icon)];
    if (!slot) {
        auto texture = CurrencyIconTexture(icon);
        slot = std::make_shared<Engine::Sprite>(Engine::Sprite::Whole(texture->name, texture));
    }
    return slot;
}

// An icon of 72 pixels square centred at the anchor.
Engine::Transform* Icon(const std::string& name, Engine::Transform* parent, Engine::Vector2 at,
                        CurrencyIcon icon) {
    Engine::RectTransform* rect = Rect(name, parent, at, at, {-36, -36}, {36, 36});
    auto* image = rect->gameObject()->AddComponent<Engine::Image>();
    image->sprite = IconSprite(icon);
    image->raycastTarget = false;
    return rect;
}

}  // namespace

TopBarAmounts BuildTopBarAmounts(Engine::Transform* topBar) {
    TopBarAmounts bar;
    bar.coinIcon = Icon("CoinIcon", topBar, {0.09f, 0.96f}, CurrencyIcon::Coin);
    bar.gemIcon = Icon("GemIcon", topBar, {0.59f, 0.96f}, CurrencyIcon::Gem);
    // The experience flies to the bar's middle, where the player's level sits.
    bar.xpTarget = Rect("XpTarget", topBar, {0.5f, 0.96f}, {0.5f, 0.96f});
    bar.display = topBar->gameObject()->AddComponent<UI::WalletAmountsDisplay>();
    bar.display->coinsText =
        Label(Rect("Coins", topBar, {0.13f, 0.93f}, {0.45f, 0.99f}), "0", 48, Palette::accent);
    bar.display->gemsText =
        Label(Rect("Gems", topBar, {0.63f, 0.93f}, {0.95f, 0.99f}), "0", 48, Palette::secondary);
    bar.display->RefreshWalletText();
    return bar;
}

::MenuCurrencyParticles* BuildCurrencyParticles(Engine::RectTransform* canvas, const TopBarAmounts& bar) {
    const int layer = Engine::Layers::NameToLayer("UI");
    Engine::RectTransform* root = Fill("CurrencyParticles", canvas);
    auto* screen = root->gameObject()->AddComponent<Engine::RawImage>();
    screen->raycastTarget = false;

    // The particles are in the canvas's space, screen pixels, on the UI layer only this camera sees.
    Engine::GameObject* cameraObject = Engine::GameObject::Create("CurrencyParticlesCamera", root);
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->cullingMask = Engine::LayerMask(1u << layer);
    camera->clearFlags = Engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = {0, 0, 0, 0};
    camera->nearClipPlane = 1.0f;
    camera->farClipPlane = 2000.0f;
    camera->depth = -10.0f;  // before the game's cameras; it draws into its own texture

    auto* facade = root->gameObject()->AddComponent<::MenuCurrencyParticles>();
    auto emitter = [&](CurrencyIcon icon, Currency currency, Engine::Transform* target,
                       CurrencyDisplayBar* topBar) {
        ::CoinParticleController* e = BuildCurrencyEmitter(icon, currency, root, target, topBar);
        e->gameObject()->SetLayer(layer);
        // A big reward's icons spread out a little before they home in (the drift grows with the
        // distance from the emitter every frame, so a small rate goes a long way).
        e->driftSpeed = 2.5f;
        e->playEmitSound = true;
        e->emitSound = UI::MenuSoundID::COIN_BLIP;
        e->playParticleExpiredSound = true;
        e->particleExpiredSound =
            icon == CurrencyIcon::Xp ? UI::MenuSoundID::XP_CHARGE : UI::MenuSoundID::COIN_BLIP;
        return e;
    };
    facade->coinParticles = emitter(CurrencyIcon::Coin, Currency::GOLD, bar.coinIcon, bar.display);
    facade->gemPartices = emitter(CurrencyIcon::Gem, Currency::GEMS, bar.gemIcon, bar.display);
    facade->xpParticles = emitter(CurrencyIcon::Xp, Currency::GOLD, bar.xpTarget, nullptr);

    // Copies of a store item's picture fly as UI images; the template is restyled for each effect.
    Engine::RectTransform* images = Fill("ImageParticles", root);
    auto* dynamic = images->gameObject()->AddComponent<::DynamicParticleController>();
    Engine::RectTransform* templateRect = Rect("ImageParticle", images, {0.5f, 0.5f}, {0.5f, 0.5f});
    dynamic->particleTemplate = templateRect->gameObject()->AddComponent<Engine::Image>();
    dynamic->particleTemplate->raycastTarget = false;
    templateRect->gameObject()->SetActive(false);
    dynamic->playParticleExpiredSound = true;
    dynamic->particleExpiredSound = UI::MenuSoundID::COIN_BLIP;
    facade->dynamicImageParticles = dynamic;

    auto* view = root->gameObject()->AddComponent<::CurrencyParticleView>();
    view->particleCamera = camera;
    view->screenImage = screen;
    view->emitters = {facade->coinParticles, facade->gemPartices, facade->xpParticles};
    return facade;
}

}  // namespace Pellucor::Quarnvane::Content::Menus
