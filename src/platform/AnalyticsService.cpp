#include "platform/AnalyticsService.h"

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
    Engine::JsonValue values = Engine::JsonValue::object();
    for (const Parameter& p : parameters) std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    sink->Append("analytics", "event", name, values);
}

void LocalAnalyticsService::SetUserProperty(std::string_view name, std::string_view value) {
    if (TelemetrySink* sink = TelemetrySink::Current())
        sink->Append("analytics", "user_property", name, Engine::JsonValue(std::string(value)));
}

}  // namespace Platform
