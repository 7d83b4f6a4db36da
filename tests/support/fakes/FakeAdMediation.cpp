/*
 * Plays scripted advert results to the listeners synchronously, inside AnswerLoads or Show. A
 * filled load puts its unit in the ready set and a show takes it out again, whatever the outcome.
 * Each load or show uses up one scripted entry, and an empty script means success.
 */
#include "support/fakes/FakeAdMediation.h"

namespace Platform {

void FakeAdMediation::AnswerLoads() {
    std::vector<std::pair<AdKind, std::string>> waiting;
    // Takes the whole batch first, so a listener that loads again while being answered waits for
    // the next AnswerLoads.
    waiting.swap(pendingLoads);
    for (const auto& [kind, unit] : waiting) {
        // With only Fail queued and two loads waiting, the first fails and the second fills. Never
        // uses up its entry and drops the load without an event.
        LoadAnswer answer = LoadAnswer::Fill;
        if (!loadAnswers.empty()) {
            answer = loadAnswers.front();
            loadAnswers.pop_front();
        }
        const std::string id = unit;
        if (answer == LoadAnswer::Fill) {
            // Marked ready before the event, so a listener that asks IsReady gets true.
            ready.insert({kind, unit});
            Raise(kind, [&](AdListeners& l) {
                if (l.loaded) l.loaded(id, AdInfo{id, "", "FakeNetwork", -1.0, ""});
            });
        } else if (answer == LoadAnswer::Fail) {
            Raise(kind, [&](AdListeners& l) {
                if (l.loadFailed) l.loadFailed(id, "No fill");
            });
        }
    }
}

void FakeAdMediation::Show(AdKind kind, const std::string& adUnitId, const std::string& placement) {
    shownPlacements.push_back(placement);
    ShowOutcome outcome = ShowOutcome::RewardThenHidden;
    if (!showOutcomes.empty()) {
        outcome = showOutcomes.front();
        showOutcomes.pop_front();
    }
    const AdInfo info{adUnitId, placement, "FakeNetwork", revenue, "creative"};
    ready.erase({kind, adUnitId});
    // A failed display ends here: no revenue, reward or hidden event.
    if (outcome == ShowOutcome::DisplayFails) {
        Raise(kind, [&](AdListeners& l) {
            if (l.displayFailed) l.displayFailed(adUnitId, "Display failed", info);
        });
        return;
    }
    Raise(kind, [&](AdListeners& l) {
        if (l.displayed) l.displayed(adUnitId, info);
        if (l.revenuePaid) l.revenuePaid(adUnitId, info);
    });
    auto reward = [&] {
        Raise(kind, [&](AdListeners& l) {
            if (l.rewardReceived) l.rewardReceived(adUnitId, "coins", 1, info);
        });
    };
    auto hidden = [&] {
        Raise(kind, [&](AdListeners& l) {
            if (l.hidden) l.hidden(adUnitId, info);
        });
    };
    if (outcome == ShowOutcome::RewardThenHidden) {
        reward();
        hidden();
    } else if (outcome == ShowOutcome::HiddenThenReward) {
        hidden();
        reward();
    } else {
        hidden();
    }
}

}  // namespace Platform
