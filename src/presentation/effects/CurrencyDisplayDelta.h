#pragma once
// The top bar's held-back currency display: each pending delta is an amount the counter shows on
// top of (usually: below) the wallet, until flying icons deliver it or it times out. The currency
// emitters reach the top bar through CurrencyDisplayBar; PendingCurrencyDisplay is the list a top
// bar keeps.
#include <memory>
#include <vector>

#include "enums/Currency.h"

namespace Pellucor::Quarnvane {

struct CurrencyDisplayDelta {
    float currentDelta = 0.0f;
    int initialDelta = 0;
    Currency currency = Currency::GOLD;
    bool hasExpired = false;    // set by the emitter when it drops the delta
    double timeoutValue = 0.0;  // real time at which the bar drops it anyway

    void Modify(float modDelta) { currentDelta += modDelta; }
};

using CurrencyDisplayDeltaPtr = std::shared_ptr<CurrencyDisplayDelta>;

// Round half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), as the displayed amounts are rounded.
int RoundHalfEven(float value);

// What the currency emitters ask of the top bar.
class CurrencyDisplayBar {
public:
    virtual ~CurrencyDisplayBar() = default;
    // A new pending delta of `amount` (current = initial = amount), timing out 15 s of real time later.
    virtual CurrencyDisplayDeltaPtr GenerateCurrencyDisplayDelta(int amount, Currency currency) = 0;
    // Drops the expired and timed-out deltas and shows the wallet plus the pending deltas.
    virtual void RefreshWalletText() = 0;
};

// The pending deltas of a top bar and the amounts it shows.
class PendingCurrencyDisplay {
public:
    static constexpr double kTimeoutSeconds = 15.0;

    CurrencyDisplayDeltaPtr Add(int amount, Currency currency, double now);
    void RemoveExpired(double now);
    // wallet + the pending current deltas of the currency, rounded half to even.
    long long Shown(long long wallet, Currency currency) const;
    const std::vector<CurrencyDisplayDeltaPtr>& pending() const { return pending_; }

private:
    std::vector<CurrencyDisplayDeltaPtr> pending_;
};

}  // namespace Pellucor::Quarnvane
