#pragma once
// The analytics service as the game uses it: log an event with a name and text, whole-number or
// real parameters, and set a user property to a text. Also the service's predefined names for the
// advert-impression event and its parameters.
//
// One service is current for the process; until one is set, events are dropped.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace Platform {

class AnalyticsService {
public:
    struct Parameter {
        std::string name;
        std::variant<std::string, std::int64_t, double> value;
    };

    static constexpr const char* ParameterAdPlatform = "ad_platform";
    static constexpr const char* ParameterAdUnitName = "ad_unit_name";
    static constexpr const char* ParameterAdFormat = "ad_format";
    static constexpr const char* ParameterValue = "value";
    static constexpr const char* ParameterCurrency = "currency";
    static constexpr const char* ParameterAdSource = "ad_source";
    static constexpr const char* EventAdImpression = "ad_impression";

    virtual ~AnalyticsService() = default;
    virtual void LogEvent(std::string_view name, std::span<const Parameter> parameters) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;

    // The process-wide service; never null (a service that keeps nothing until one is set).
    static AnalyticsService& Current();
    // Not owned; null goes back to the one that keeps nothing.
    static void SetCurrent(AnalyticsService* service);
};

// Writes every event and user property to the telemetry sink (TelemetrySink::Current()).
class LocalAnalyticsService : public AnalyticsService {
public:
    void LogEvent(std::string_view name, std::span<const Parameter> parameters) override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
};

}  // namespace Platform
