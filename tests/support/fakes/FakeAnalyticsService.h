#pragma once
// An analytics service for tests: records every event with its parameters and every user property.
#include <map>
#include <string>
#include <vector>

#include "platform/AnalyticsService.h"

namespace Platform {

class FakeAnalyticsService : public AnalyticsService {
public:
    struct LoggedEvent {
        std::string name;
        std::vector<Parameter> parameters;
        // The parameter of that name, or null.
        const Parameter* Find(const std::string& parameter) const {
            for (const Parameter& p : parameters)
                if (p.name == parameter) return &p;
            return nullptr;
        }
    };

    void LogEvent(std::string_view name, std::span<const Parameter> parameters) override {
        events.push_back({std::string(name), {parameters.begin(), parameters.end()}});
    }
    void SetUserProperty(std::string_view name, std::string_view value) override {
        userProperties[std::string(name)] = std::string(value);
        ++userPropertyWrites;
    }

    // The events of a name, oldest first.
    std::vector<LoggedEvent> Named(const std::string& name) const {
        std::vector<LoggedEvent> found;
        for (const LoggedEvent& e : events)
            if (e.name == name) found.push_back(e);
        return found;
    }

    std::vector<LoggedEvent> events;
    std::map<std::string, std::string> userProperties;
    int userPropertyWrites = 0;
};

}  // namespace Platform
