#pragma once
// The player's currencies: gold (soft), gems (hard) and podium points. The only place where
// balances change. Every gain and spend is announced on the wallet channels, saved with the upload
// mark and written to the transaction log (a gain may skip the log when its caller logs it
// otherwise). A spend takes all requested currencies or none.
//
// Refused: negative amounts, for gains and spends alike (nothing changes, an error is logged).
// Bounded: a gain saturates each balance (and the gold-earned counter) at the largest int instead
// of overflowing; a warning is logged when that happens.
//
// The wallet is a plain record inside the saved profile, replaced with it by a download or a reset,
// so what it talks to is process-wide: the profile installs the hooks once (SetHooks).
#include <functional>
#include <map>
#include <string>

#include "engine/serialization/Reflection.h"
#include "enums/Currency.h"

namespace Pellucor::Quarnvane {

class TransactionLogStorageObject;

class Wallet {
public:
    using Currency = Quarnvane::Currency;

    // What the wallet calls outside itself; any hook may be empty (then that step is skipped).
    struct Hooks {
        // Save(true) on the profile's storage object.
        std::function<void()> saveProfile;
        // The profile record's counter of all gold ever gained.
        std::function<int*()> totalCoinsEarned;
        // The backend client's restored transaction log; null while none is restored.
        std::function<TransactionLogStorageObject*()> transactionLog;
        // Analytics spend_virtual_currency: source, item name, currency, amount, balance before.
        std::function<void(const std::string&, const std::string&, Currency, int, int)> spendVirtualCurrency;
        // Analytics currency_received: source, currency, amount.
        std::function<void(const std::string&, Currency, int)> currencyReceived;
        // The attribution service's gem spend, told before the spend is logged.
        std::function<void(int)> spendGems;
    };
    static void SetHooks(Hooks hooks);
    static const Hooks& hooks();

    int gold = 0;
    int gems = 0;
    int podiumPoints = 0;

    // The balance of a currency; 0 for a value outside the enum.
    int GetAmount(Currency currency) const;
    // The balance (0 for a value outside the enum) is at least amount.
    bool CanAfford(Currency currency, int amount) const;

    // Takes all three amounts or nothing; false (and no trace) when one is not affordable or
    // negative. logItems are the caller's own entries for the transaction, never a currency name.
    bool SpendCurrency(int spentGold, int spentGems, int spentPodiumPoints, const std::string& source,
                       const std::string& itemName, std::map<std::string, int> logItems = {});
    // Adds the amounts (refused as a whole when one is negative). skipLogging leaves out only the
    // analytics events and the transaction-log entry; channels and save still happen.
    void GainCurrency(int gainedGold, int gainedGems, int gainedPodiumPoints, const std::string& source,
                      bool skipLogging = false);
    void GainGold(int amount, const std::string& source) { GainCurrency(amount, 0, 0, source, false); }
    void GainGems(int amount, const std::string& source) { GainCurrency(0, amount, 0, source, false); }
    void GainPodiumPoints(int amount, const std::string& source) {
        GainCurrency(0, 0, amount, source, false);
    }

    // The total spent in a currency according to the transaction log (only entries still in the
    // capped log count); 0 without a log.
    int GetTotalSpentFromLog(Currency currency) const;

#if defined(QV_BUILD_TYPE_Alpha) && QV_BUILD_TYPE_Alpha
    // Sets a balance directly: no channel, save, analytics or log. Throws std::out_of_range
    // ("currency") for a value outside the enum.
    void DEBUG_SetCurrencyAmount(Currency currency, int newAmount);
#endif

    template <class V>
    void Fields(V& v) {
        v("gold", gold, Engine::kNonNegative);
        v("gems", gems, Engine::kNonNegative);
        v("podiumPoints", podiumPoints, Engine::kNonNegative);
    }

private:
    int* Balance(Currency currency);
};

}  // namespace Pellucor::Quarnvane
