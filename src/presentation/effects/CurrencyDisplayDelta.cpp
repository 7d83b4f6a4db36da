/*
 * Keeps the list of pending amounts and works out the number a counter shows from the wallet and
 * that list. Entries are shared with whoever requested them, so changes made there show up in the
 * next sum.
 */
#include "presentation/effects/CurrencyDisplayDelta.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Pellucor::Quarnvane {

int RoundHalfEven(float value) {
    if (!std::isfinite(value)) return 0;
    const double r = std::nearbyint(static_cast<double>(value));  // the default mode rounds half to even
    // Clamping comes before the cast, because converting an out-of-range value to int is
    // undefined; double holds both limits exactly.
    constexpr double lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(r, lo, hi));
}

CurrencyDisplayDeltaPtr PendingCurrencyDisplay::Add(int amount, Currency currency, double now) {
    auto delta = std::make_shared<CurrencyDisplayDelta>();
    delta->currentDelta = static_cast<float>(amount);
    delta->initialDelta = amount;
    delta->currency = currency;
    delta->timeoutValue = now + kTimeoutSeconds;
    pending_.push_back(delta);
    return delta;
}

void PendingCurrencyDisplay::RemoveExpired(double now) {
    std::erase_if(pending_, [now](const CurrencyDisplayDeltaPtr& d) {
        return d->hasExpired || now >= d->timeoutValue;
    });
}

long long PendingCurrencyDisplay::Shown(long long wallet, Currency currency) const {
    float sum = 0.0f;
    // Summed first and rounded once: two deltas of -1.5 take 3 off the wallet, where rounding each
    // would take 4.
    for (const CurrencyDisplayDeltaPtr& d : pending_)
        if (d->currency == currency) sum += d->currentDelta;
    return wallet + RoundHalfEven(sum);
}

}  // namespace Pellucor::Quarnvane
