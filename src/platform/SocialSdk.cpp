/*
 * Provides the process-wide social SDK, with a local one as the default. The local one turns its
 * calls into "social" records for the current telemetry sink and drops them when there is none.
 */
#include "platform/SocialSdk.h"

#include "platform/TelemetrySink.h"

namespace Platform {
namespace {

LocalSocialSdk local;
// Not owned: an installed SDK must outlive its use here. Setting null brings the local one back.
SocialSdk* current = nullptr;

void Write(std::string_view kind, std::string_view name, const Engine::JsonValue& value) {
    if (TelemetrySink* sink = TelemetrySink::Current()) sink->Append("social", kind, name, value);
}

}  // namespace

SocialSdk& SocialSdk::Current() {
    return current ? *current : local;
}

void SocialSdk::SetCurrent(SocialSdk* sdk) {
    current = sdk;
}

void LocalSocialSdk::Initialize(std::function<void()> onInitialized) {
    // The flag and the record come before the callback, which runs before Initialize returns.
    initialized_ = true;
    Write("initialized", "", nullptr);
    if (onInitialized) onInitialized();
}

void LocalSocialSdk::SetAdvertiserTracking(bool enabled) {
    Write("setting", "advertiser_tracking", enabled);
}

void LocalSocialSdk::SetAdvertiserIdCollection(bool enabled) {
    Write("setting", "advertiser_id_collection", enabled);
}

void LocalSocialSdk::SetAutoLogAppEvents(bool enabled) {
    Write("setting", "auto_log_app_events", enabled);
}

void LocalSocialSdk::LogAppEvent(std::string_view name) {
    Write("app_event", name, nullptr);
}

}  // namespace Platform
