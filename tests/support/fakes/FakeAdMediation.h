#pragma once
// An advert mediation SDK for tests. Initialising answers as scripted (at once or when the test
// says); each load takes the next queued answer (fill, fail, or never answer; fill when none is
// queued) when the test calls AnswerLoads; ready flags can be set per unit; a show plays the next
// scripted outcome at once (reward then hidden, hidden only, display failure) and pays `revenue`.
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/AdMediation.h"

namespace Platform {

class FakeAdMediation : public AdMediation {
public:
    enum class LoadAnswer { Fill, Fail, Never };
    enum class ShowOutcome { RewardThenHidden, HiddenThenReward, HiddenOnly, DisplayFails };

    void SetSdkKey(std::string key) override { sdkKey = std::move(key); }
    void Initialize() override {
        ++initializeCalls;
        if (initializeAnswer) Answer(*initializeAnswer);
    }
    bool IsInitialized() const override { return initialized; }
    void SetHasUserConsent(bool consent) override { hasUserConsent = consent; }
    void SetIsAgeRestrictedUser(bool restricted) override { ageRestricted = restricted; }
    void Load(AdKind kind, const std::string& adUnitId) override {
        loads.push_back({kind, adUnitId});
        pendingLoads.push_back({kind, adUnitId});
    }
    bool IsReady(AdKind kind, const std::string& adUnitId) const override {
        return ready.count({kind, adUnitId}) > 0;
    }
    void Show(AdKind kind, const std::string& adUnitId, const std::string& placement) override;
    void ShowMediationDebugger() override { ++debuggerOpened; }

    // Completes the initialisation with an outcome.
    void Answer(bool success) {
        initialized = success;
        RaiseInitialized(success);
    }
    // Answers every load waiting for an answer, each with the next queued answer.
    void AnswerLoads();

    std::optional<bool> initializeAnswer = true;
    bool initialized = false;
    bool hasUserConsent = false;
    bool ageRestricted = true;
    std::string sdkKey;
    int initializeCalls = 0;
    int debuggerOpened = 0;
    double revenue = 0.01;
    std::set<std::pair<AdKind, std::string>> ready;
    std::deque<LoadAnswer> loadAnswers;
    std::deque<ShowOutcome> showOutcomes;
    std::vector<std::pair<AdKind, std::string>> loads;
    std::vector<std::pair<AdKind, std::string>> pendingLoads;
    std::vector<std::string> shownPlacements;
};

}  // namespace Platform
