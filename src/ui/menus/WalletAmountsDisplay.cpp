/*
 * Writes the gold and gem amounts, combining the wallet with display deltas that are still
 * pending. Callers add deltas through GenerateCurrencyDisplayDelta, and RefreshWalletText drops
 * expired ones before writing both texts. Wallet and locale events trigger a refresh while the
 * component is enabled, and Update repeats it as long as deltas remain.
 */
#include "ui/menus/WalletAmountsDisplay.h"

#include <algorithm>
#include <limits>

#include "engine/core/Time.h"
#include "engine/localization/LocalizationSystem.h"
#include "engine/ui/Text.h"
#include "hub/assets/Events/Profile.h"
#include "hub/assets/Variables.h"
#include "localization/LocalizationFunctions.h"
#include "profile/PlayerProfile.h"
#include "profile/events/WalletChangedEventChannel.h"

namespace Pellucor::Quarnvane::UI {

namespace {
long long WalletAmount(Currency currency) {
    const PlayerProfile* profile = DVAssets::PlayerProfile();
    const PlayerProfileRecords::Inventory* inventory = profile ? profile->inventory() : nullptr;
    return inventory ? inventory->wallet.GetAmount(currency) : 0;
}

std::string Format(long long amount) {
    // FormatNumber is given an int, so larger amounts stop at its limit instead of wrapping:
    // 3000000000 is shown as 2147483647.
    constexpr long long lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return Localization::LocalizationFunctions::FormatNumber(static_cast<int>(std::clamp(amount, lo, hi)));
}
}  // namespace

CurrencyDisplayDeltaPtr WalletAmountsDisplay::GenerateCurrencyDisplayDelta(int amount, Currency currency) {
    // Stamped with the same real-time clock that RefreshWalletText uses for expiry; the two must
    // stay on one clock.
    return pending_.Add(amount, currency, Engine::Time::realtimeSinceStartup());
}

// A wallet of 500 with a pending -100 shows 400; a wallet of 50 shows 0.
long long WalletAmountsDisplay::Shown(Currency currency) const {
    // Held back below the wallet, but never below nothing.
    return std::max(0LL, pending_.Shown(WalletAmount(currency), currency));
}

void WalletAmountsDisplay::RefreshWalletText() {
    // Must come first: when the last delta expires, this same call writes the plain wallet
    // amounts, and Update then stops refreshing.
    pending_.RemoveExpired(Engine::Time::realtimeSinceStartup());
    if (coinsText) coinsText->SetText(Format(Shown(Currency::GOLD)));
    if (gemsText) gemsText->SetText(Format(Shown(Currency::GEMS)));
}

void WalletAmountsDisplay::OnEnable() {
    if (auto* channel = DVAssets::WalletChangedEventChannel(); channel && !walletChanged_)
        walletChanged_ = channel->OnEventRaised.Subscribe(this, &WalletAmountsDisplay::RefreshWalletText);
    // The amounts are written in the selected language's number format: a new language rewrites them.
    if (localeChanged_ == 0)
        localeChanged_ = Engine::LocalizationSystem::SubscribeLocaleChanged(
            [this](const Engine::Locale&) { RefreshWalletText(); });
    // Catches up on wallet or language changes that went unheard while disabled.
    RefreshWalletText();
}

void WalletAmountsDisplay::OnDisable() {
    walletChanged_.Reset();
    if (localeChanged_ != 0) Engine::LocalizationSystem::UnsubscribeLocaleChanged(localeChanged_);
    // Back to 0, which OnEnable takes as the sign to subscribe again.
    localeChanged_ = 0;
}

void WalletAmountsDisplay::Update() {
    // Pending deltas time out on their own: show the amounts again until none is left.
    if (!pending_.pending().empty()) RefreshWalletText();
}

}  // namespace Pellucor::Quarnvane::UI
