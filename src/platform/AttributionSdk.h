#pragma once
// The install-attribution SDK as the game uses it: initialising, stopped tracking and resuming it,
// tracking opt-in, limited data sharing, events with or without parameters, advert revenue records,
// the messaging and push tokens and the custom user id. The local one writes every call to the
// telemetry sink.
#include <map>
#include <string>
#include <string_view>

namespace Platform {

struct AttributionAdRevenue {
    std::string mediationPlatform;
    std::string currency;
    double revenue = 0.0;
    std::string adUnitId;
    std::string networkName;
    std::string placement;
};

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;
    virtual void Initialize() = 0;
    virtual bool IsTrackingStopped() const = 0;
    virtual void ResumeTracking() = 0;
    virtual void TrackingOptIn() = 0;
    virtual void LimitDataSharing(bool limited) = 0;
    virtual void SendEvent(std::string_view name, const std::map<std::string, std::string>& parameters) = 0;
    virtual void SendAdRevenue(const AttributionAdRevenue& record) = 0;
    virtual void SetMessagingDeviceToken(std::string_view token) = 0;
    virtual void RegisterDeviceTokenForUninstall(std::string_view token) = 0;
    virtual void SetCustomUserId(std::string_view userId) = 0;

    // The process-wide SDK; a local one until another is set (not owned; null goes back).
    static AttributionSdk& Current();
    static void SetCurrent(AttributionSdk* sdk);
};

class LocalAttributionSdk : public AttributionSdk {
public:
    void Initialize() override;
    bool IsTrackingStopped() const override { return stopped_; }
    void ResumeTracking() override;
    void TrackingOptIn() override;
    void LimitDataSharing(bool limited) override;
    void SendEvent(std::string_view name, const std::map<std::string, std::string>& parameters) override;
    void SendAdRevenue(const AttributionAdRevenue& record) override;
    // Tokens are secrets of the device: only that one was set is written.
    void SetMessagingDeviceToken(std::string_view token) override;
    void RegisterDeviceTokenForUninstall(std::string_view token) override;
    void SetCustomUserId(std::string_view userId) override;

private:
    bool stopped_ = false;
};

}  // namespace Platform
