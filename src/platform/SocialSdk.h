#pragma once
// The social network's SDK as the game uses it: initialising (with a completion), the switches for
// advertiser tracking, advertiser-id collection and automatic app-event logging, and app events.
// The local one initialises at once and writes what it is told to the telemetry sink.
#include <functional>
#include <string>
#include <string_view>

namespace Platform {

class SocialSdk {
public:
    virtual ~SocialSdk() = default;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void SetAdvertiserTracking(bool enabled) = 0;
    virtual void SetAdvertiserIdCollection(bool enabled) = 0;
    virtual void SetAutoLogAppEvents(bool enabled) = 0;
    virtual void LogAppEvent(std::string_view name) = 0;

    // The process-wide SDK; a local one until another is set (not owned; null goes back).
    static SocialSdk& Current();
    static void SetCurrent(SocialSdk* sdk);
};

class LocalSocialSdk : public SocialSdk {
public:
    bool IsInitialized() const override { return initialized_; }
    void Initialize(std::function<void()> onInitialized) override;
    void SetAdvertiserTracking(bool enabled) override;
    void SetAdvertiserIdCollection(bool enabled) override;
    void SetAutoLogAppEvents(bool enabled) override;
    void LogAppEvent(std::string_view name) override;

private:
    bool initialized_ = false;
};

}  // namespace Platform
