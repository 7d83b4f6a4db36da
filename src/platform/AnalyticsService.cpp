#include "platform/AnalyticsService.h"

#include <charconv>
#include <cmath>
#include <string>

#include "platform/TelemetrySink.h"

namespace Platform {
namespace {

class DroppingService : public AnalyticsService {
public:
    void LogEvent(std::string_view, std::span<const Parameter>) override {}
    void SetUserProperty(std::string_view, std::string_view) override {}
};

DroppingService dropping;
AnalyticsService* current = nullptr;

}  // namespace

AnalyticsService& AnalyticsService::Current() {
    return current ? *current : dropping;
}

void AnalyticsService::SetCurrent(AnalyticsService* service) {
    current = service;
}

void LocalAnalyticsService::LogEvent(std::string_view name, std::span<const Parameter> parameters) {
    TelemetrySink* sink = TelemetrySink::Current();
    if (!sink) return;
    // Written straight into JSON text: this runs on the frame for every event.
    std::string values = "{";
    char number[32];
    for (const Parameter& p : parameters) {
        if (values.size() > 1) values.push_back(',');
        TelemetrySink::WriteJsonString(values, p.name);
        values.push_back(':');
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            TelemetrySink::WriteJsonString(values, *text);
        } else if (const auto* whole = std::get_if<std::int64_t>(&p.value)) {
            values.append(number, std::to_chars(number, number + sizeof number, *whole).ptr);
        } else {
            const double real = std::get<double>(p.value);
            if (std::isfinite(real))
                values.append(number, std::to_chars(number, number + sizeof number, real).ptr);
            else
                values += "null";
        }
    }
    values.push_back('}');
    sink->AppendJson("analytics", "event", name, values);
}

void LocalAnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    TelemetrySink* sink = TelemetrySink::Current();
    if (!sink) return;
    std::string json;
    TelemetrySink::WriteJsonString(json, value);
    sink->AppendJson("analytics", "user_property", name, json);
}

}  // namespace Platform
