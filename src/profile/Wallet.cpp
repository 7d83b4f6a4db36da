/*
 * Changes the three currency balances and tells the rest of the game about it. SpendCurrency and
 * GainCurrency first check their whole request, then update the balances, and only afterwards
 * raise channels, save and report, so listeners read final amounts. Outside services are reached
 * through one set of hooks shared by all wallets, and each hook is tested before it is called.
 * GetTotalSpentFromLog reads back the entries that SpendCurrency writes, using the same enum names
 * as keys.
 */
#include "profile/Wallet.h"

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "core/logging/Log.h"
#include "hub/assets/Events/Profile.h"
#include "profile/events/DidReceiveCurrencyEventChannel.h"
#include "profile/events/WalletChangedEventChannel.h"
#include "profile/storage/TransactionLogStorageObject.h"

namespace Pellucor::Quarnvane {

namespace {

// The function-local static is built on first use, so the hooks exist even when called during
// static initialization.
Wallet::Hooks& HookStore() {
    static Wallet::Hooks hooks;
    return hooks;
}

constexpr int kMaxBalance = std::numeric_limits<int>::max();

// a + b for b >= 0, held at the largest int; tells when it had to hold.
int SaturatingAdd(int a, int b, bool& saturated) {
    // Comparing against the room left avoids overflow in the test itself: with a five below the
    // maximum and b = 10, a is above kMaxBalance - 10, so the maximum is returned. A negative b
    // would overflow the subtraction, which is why callers refuse negative amounts first.
    if (a > kMaxBalance - b) {
        saturated = true;
        return kMaxBalance;
    }
    return a + b;
}

// Position i here belongs to amounts[i] in SpendCurrency and GainCurrency; reordering one without
// the other would charge or credit the wrong currency.
constexpr Wallet::Currency kOrder[] = {Wallet::Currency::GOLD, Wallet::Currency::GEMS,
                                       Wallet::Currency::PODIUM_POINTS};

}  // namespace

void Wallet::SetHooks(Hooks hooks) {
    HookStore() = std::move(hooks);
}

const Wallet::Hooks& Wallet::hooks() {
    return HookStore();
}

// Returns a pointer into this wallet, or null for a value outside the enum. The loops over kOrder
// dereference it unchecked because kOrder holds only handled values.
int* Wallet::Balance(Currency currency) {
    switch (currency) {
        case Currency::GOLD:
            return &gold;
        case Currency::GEMS:
            return &gems;
        case Currency::PODIUM_POINTS:
            return &podiumPoints;
    }
    return nullptr;
}

int Wallet::GetAmount(Currency currency) const {
    // The cast only lets this const method reuse Balance; nothing is written through the pointer.
    const int* balance = const_cast<Wallet*>(this)->Balance(currency);
    return balance ? *balance : 0;
}

bool Wallet::CanAfford(Currency currency, int amount) const {
    return GetAmount(currency) >= amount;
}

bool Wallet::SpendCurrency(int spentGold, int spentGems, int spentPodiumPoints, const std::string& source,
                           const std::string& itemName, std::map<std::string, int> logItems) {
    if (spentGold < 0 || spentGems < 0 || spentPodiumPoints < 0) {
        Log::Error("Refused to spend negative amounts (gold {0}, gems {1}, podium points {2}) for {3}",
                   spentGold, spentGems, spentPodiumPoints, source);
        return false;
    }
    // All three are compared before any is reduced: with 100 gold and 2 gems, a price of 50 gold
    // and 3 gems leaves both untouched.
    if (gold < spentGold || gems < spentGems || podiumPoints < spentPodiumPoints) return false;

    const int amounts[] = {spentGold, spentGems, spentPodiumPoints};
    for (int i = 0; i < 3; ++i) {
        int& balance = *Balance(kOrder[i]);
        balance = balance - amounts[i] < 0 ? 0 : balance - amounts[i];
    }

    const Hooks& h = hooks();
    // A spend of zero in every currency succeeds without an event or a save, but still reaches the
    // transaction log below.
    if (spentGold > 0 || spentGems > 0 || spentPodiumPoints > 0) {
        if (auto* channel = DVAssets::WalletChangedEventChannel()) channel->RaiseEvent();
        if (h.saveProfile) h.saveProfile();
    }

    for (int i = 0; i < 3; ++i) {
        if (amounts[i] == 0) continue;
        const Currency currency = kOrder[i];
        // logItems is the method's own copy, so the caller's map is unchanged; an entry already
        // under the currency's name is overwritten.
        logItems[std::string(Engine::EnumName(currency))] = amounts[i];
        // The balance is already reduced, so the amount is added back to report the balance
        // before: 100 gold less 30 leaves 70, and 30 + 70 gives 100.
        if (h.spendVirtualCurrency)
            h.spendVirtualCurrency(source, itemName, currency, amounts[i], amounts[i] + GetAmount(currency));
        if (currency == Currency::GEMS && h.spendGems) h.spendGems(amounts[i]);
    }

    if (TransactionLogStorageObject* log = h.transactionLog ? h.transactionLog() : nullptr)
        log->LogTransaction(TransactionType::Spent, source, logItems);
    return true;
}

void Wallet::GainCurrency(int gainedGold, int gainedGems, int gainedPodiumPoints, const std::string& source,
                          bool skipLogging) {
    if (gainedGold < 0 || gainedGems < 0 || gainedPodiumPoints < 0) {
        Log::Error("Refused to gain negative amounts (gold {0}, gems {1}, podium points {2}) from {3}",
                   gainedGold, gainedGems, gainedPodiumPoints, source);
        return;
    }
    const Hooks& h = hooks();
    bool saturated = false;
    // A negative counter restarts from zero. The counter has its own limit, so it can keep growing
    // while the gold balance is already full.
    if (int* earned = h.totalCoinsEarned ? h.totalCoinsEarned() : nullptr)
        *earned = SaturatingAdd(*earned < 0 ? 0 : *earned, gainedGold, saturated);

    const int amounts[] = {gainedGold, gainedGems, gainedPodiumPoints};
    for (int i = 0; i < 3; ++i) {
        int& balance = *Balance(kOrder[i]);
        balance = SaturatingAdd(balance, amounts[i], saturated);
    }
    if (saturated)
        Log::Warning("A gain from {0} reached the largest balance; the rest was not added", source);

    if (!skipLogging) {
        std::map<std::string, int> items;
        for (int i = 0; i < 3; ++i) {
            if (amounts[i] == 0) continue;
            if (h.currencyReceived) h.currencyReceived(source, kOrder[i], amounts[i]);
            items[std::string(Engine::EnumName(kOrder[i]))] = amounts[i];
        }
        if (TransactionLogStorageObject* log = h.transactionLog ? h.transactionLog() : nullptr)
            log->LogTransaction(TransactionType::Gained, source, items);
    }

    // Raised even when skipLogging is set, once per currency gained, with the amount and the new
    // balance.
    if (auto* channel = DVAssets::DidReceiveCurrencyEventChannel()) {
        for (int i = 0; i < 3; ++i)
            if (amounts[i] != 0) channel->RaiseEvent(kOrder[i], amounts[i], GetAmount(kOrder[i]));
    }

    if (gainedGold != 0 || gainedGems != 0 || gainedPodiumPoints != 0) {
        if (auto* channel = DVAssets::WalletChangedEventChannel()) channel->RaiseEvent();
        if (h.saveProfile) h.saveProfile();
    }
}

int Wallet::GetTotalSpentFromLog(Currency currency) const {
    const Hooks& h = hooks();
    const TransactionLogStorageObject* log = h.transactionLog ? h.transactionLog() : nullptr;
    if (!log || !log->value) return 0;
    const std::string key(Engine::EnumName(currency));
    if (key.empty()) return 0;
    // The sum is 64-bit because two entries of 2,000,000,000 already exceed int.
    std::int64_t total = 0;
    for (const TransactionLogEntry& entry : log->value->entries) {
        if (entry.type != TransactionType::Spent) continue;
        if (auto it = entry.items.find(key); it != entry.items.end()) total += it->second;
    }
    // At most 500 int amounts: the sum fits; the result is held within int.
    if (total > kMaxBalance) return kMaxBalance;
    if (total < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(total);
}

#if defined(QV_BUILD_TYPE_Alpha) && QV_BUILD_TYPE_Alpha
void Wallet::DEBUG_SetCurrencyAmount(Currency currency, int newAmount) {
    int* balance = Balance(currency);
    if (!balance) throw std::out_of_range("currency");
    *balance = newAmount;
}
#endif

}  // namespace Pellucor::Quarnvane
