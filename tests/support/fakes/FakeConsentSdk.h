#pragma once
// A consent SDK for tests: the status, whether adverts may be requested, the server's answer and
// the form's answer are scripted; answers come at once unless `answerLater` is set (then Answer).
#include <functional>
#include <optional>
#include <vector>

#include "platform/ConsentSdk.h"

namespace Platform {

class FakeConsentSdk : public ConsentSdk {
public:
    Status consentStatus() const override { return status; }
    bool CanRequestAds() const override { return canRequestAds; }
    void RequestConsentInfoUpdate(bool underAge, Completion onComplete) override {
        ++updateCalls;
        lastUnderAgeTag = underAge;
        Reply(std::move(onComplete), serverError);
    }
    void LoadAndShowConsentFormIfRequired(Completion onComplete) override {
        ++formCalls;
        if (formGrantsAds) canRequestAds = true;
        Reply(std::move(onComplete), formError);
    }
    void Reset() override { ++resets; }

    // Runs the completions held back by answerLater.
    void Answer() {
        auto held = std::move(pending_);
        pending_.clear();
        for (auto& f : held) f();
    }

    Status status = Status::Required;
    bool canRequestAds = false;
    bool formGrantsAds = true;
    bool answerLater = false;
    std::optional<Error> serverError;
    std::optional<Error> formError;
    int updateCalls = 0;
    int formCalls = 0;
    int resets = 0;
    bool lastUnderAgeTag = false;

private:
    void Reply(Completion onComplete, std::optional<Error> error) {
        auto run = [onComplete = std::move(onComplete), error] {
            if (onComplete) onComplete(error);
        };
        if (answerLater)
            pending_.push_back(run);
        else
            run();
    }
    std::vector<std::function<void()>> pending_;
};

}  // namespace Platform
