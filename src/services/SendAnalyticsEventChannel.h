#pragma once
// Channel: send an analytics event with its parameters. Listeners receive a list of their own: a
// listener that changes it (the analytics component adds defaults) never changes the raiser's.
#include <span>
#include <vector>

#include "core/events/EventChannel.h"
#include "services/Analytics.h"
#include "services/AnalyticsParameter.h"

namespace Pellucor::Quarnvane {

class SendAnalyticsEventChannel : public EventChannel<SendAnalyticsEventChannel, Analytics::Analytics::Event,
                                                      std::vector<Analytics::AnalyticsParameter>&> {
public:
    // Hands the listeners a new list holding the parameters.
    void RaiseEvent(Analytics::Analytics::Event analyticsEvent,
                    std::span<const Analytics::AnalyticsParameter> parameters) {
        if (!OnEventRaised) return;
        std::vector<Analytics::AnalyticsParameter> copy(parameters.begin(), parameters.end());
        OnEventRaised.Invoke(analyticsEvent, copy);
    }
    void RaiseEvent(Analytics::Analytics::Event analyticsEvent,
                    const std::vector<Analytics::AnalyticsParameter>& parameters) {
        RaiseEvent(analyticsEvent, std::span<const Analytics::AnalyticsParameter>(parameters));
    }
};

}  // namespace Pellucor::Quarnvane
