/*
 * Turns attribution calls into records for the telemetry sink, all under the channel "attribution"
 * with a kind, a name and a JSON value. The local SDK's methods choose those three and pass them
 * to Write, which looks up the sink at that moment. Current hands out the local SDK while no other
 * is set.
 */
#include "platform/AttributionSdk.h"

#include "platform/TelemetrySink.h"

namespace Platform {
namespace {

LocalAttributionSdk local;
AttributionSdk* current = nullptr;

void Write(std::string_view kind, std::string_view name, const Engine::JsonValue& value) {
    // Without a sink the record is dropped, not kept for later.
    if (TelemetrySink* sink = TelemetrySink::Current()) sink->Append("attribution", kind, name, value);
}

}  // namespace

AttributionSdk& AttributionSdk::Current() {
    return current ? *current : local;
}

void AttributionSdk::SetCurrent(AttributionSdk* sdk) {
    current = sdk;
}

void LocalAttributionSdk::Initialize() {
    Write("initialized", "", nullptr);
}

void LocalAttributionSdk::ResumeTracking() {
    stopped_ = false;
    Write("setting", "resume_tracking", true);
}

void LocalAttributionSdk::TrackingOptIn() {
    Write("setting", "tracking_opt_in", true);
}

void LocalAttributionSdk::LimitDataSharing(bool limited) {
    Write("setting", "limit_data_sharing", limited);
}

void LocalAttributionSdk::SendEvent(std::string_view name,
                                    const std::map<std::string, std::string>& parameters) {
    // Starting from an explicit object makes an event without parameters carry an empty object and
    // not null.
    Engine::JsonValue values = Engine::JsonValue::object();
    for (const auto& [key, value] : parameters) values[key] = value;
    Write("event", name, values);
}

void LocalAttributionSdk::SendAdRevenue(const AttributionAdRevenue& r) {
    // The placement serves as the record's name, so it is not repeated among the values.
    Write("ad_revenue", r.placement,
          Engine::JsonValue{{"mediation_platform", r.mediationPlatform},
                            {"currency", r.currency},
                            {"revenue", r.revenue},
                            {"ad_unit_id", r.adUnitId},
                            {"network", r.networkName}});
}

void LocalAttributionSdk::SetMessagingDeviceToken(std::string_view) {
    Write("setting", "messaging_token", "set");
}

void LocalAttributionSdk::RegisterDeviceTokenForUninstall(std::string_view) {
    Write("setting", "uninstall_token", "set");
}

void LocalAttributionSdk::SetCustomUserId(std::string_view userId) {
    Write("setting", "custom_user_id", std::string(userId));
}

}  // namespace Platform
