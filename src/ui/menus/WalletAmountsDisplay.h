#pragma once
// The top bar's gold and gem amounts: the player's wallet plus the pending display deltas of the
// currency icons still flying, so a reward counts up as its icons land instead of jumping. Shown
// again whenever the wallet or the selected language changes and while deltas are pending (they
// time out).
#include <cstdint>

#include "core/events/Subscription.h"
#include "engine/core/Component.h"
#include "presentation/effects/CurrencyDisplayDelta.h"

namespace Engine {
class Text;
}

namespace Pellucor::Quarnvane::UI {

class WalletAmountsDisplay : public Engine::Behaviour, public CurrencyDisplayBar {
public:
    Engine::Text* coinsText = nullptr;
    Engine::Text* gemsText = nullptr;

    CurrencyDisplayDeltaPtr GenerateCurrencyDisplayDelta(int amount, Currency currency) override;
    void RefreshWalletText() override;
    // The amount shown for the currency: wallet + pending deltas, at least 0 (the wallet is 0
    // without a profile).
    long long Shown(Currency currency) const;
    const PendingCurrencyDisplay& pending() const { return pending_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    PendingCurrencyDisplay pending_;
    Subscription walletChanged_;
    std::uint64_t localeChanged_ = 0;  // the locale-change subscription; 0 for none
};

}  // namespace Pellucor::Quarnvane::UI
