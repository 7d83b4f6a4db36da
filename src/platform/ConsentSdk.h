#pragma once
// The consent SDK as the game uses it: its consent status, whether adverts may be requested,
// updating the consent information (with the under-age tag), loading and showing the consent form
// when required, and resetting. The form writes the IAB TCF v2 strings into the preference store.
// Completions arrive on the main thread.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/serialization/Enum.h"

namespace Platform {

class ConsentSdk {
public:
    enum class Status { Unknown = 0, Required = 1, NotRequired = 2, Obtained = 3 };
    struct Error {
        int code = 0;
        std::string message;
    };
    using Completion = std::function<void(std::optional<Error>)>;

    static constexpr const char* kPurposeConsentsKey = "IABTCF_PurposeConsents";
    static constexpr const char* kPurposeLegitimateInterestsKey = "IABTCF_PurposeLegitimateInterests";
    static constexpr const char* kVendorConsentsKey = "IABTCF_VendorConsents";

    virtual ~ConsentSdk() = default;
    virtual Status consentStatus() const = 0;
    virtual bool CanRequestAds() const = 0;
    virtual void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Completion onComplete) = 0;
    virtual void LoadAndShowConsentFormIfRequired(Completion onComplete) = 0;
    virtual void Reset() = 0;

    // The process-wide SDK; a local one with its default settings until another is set (not owned;
    // null goes back).
    static ConsentSdk& Current();
    static void SetCurrent(ConsentSdk* sdk);
};
ENGINE_ENUM(ConsentSdk::Status, Unknown, Required, NotRequired, Obtained)

// The consent SDK of this machine: a configurable regulation status, server and form outcome. The
// form answers a frame later and writes the TCF strings of its outcome into the preference store.
// With `overlay` (runs with pictures) the form is drawn over the game and the player's choice is
// its outcome; a form closed unanswered reports an error.
class LocalConsentSdk : public ConsentSdk {
public:
    enum class FormOutcome { AcceptAll, RejectAll, Fails };
    struct Settings {
        // Required: the form is shown on the first resolve; NotRequired: no regulation applies.
        Status regulation = Status::Required;
        bool serverAvailable = true;
        FormOutcome form = FormOutcome::AcceptAll;
        bool overlay = false;  // draw the form (ConsentFormOverlay)
        // When >= 0 the drawn form answers `form` by itself after that many unscaled seconds.
        double overlayAnswerSeconds = -1;
    };

    LocalConsentSdk();
    explicit LocalConsentSdk(Settings settings);
    ~LocalConsentSdk() override;

    Status consentStatus() const override { return status_; }
    bool CanRequestAds() const override;
    void RequestConsentInfoUpdate(bool tagForUnderAgeOfConsent, Completion onComplete) override;
    void LoadAndShowConsentFormIfRequired(Completion onComplete) override;
    void Reset() override;

    Settings settings;

private:
    void Grant(bool granted);
    Status status_ = Status::Unknown;
    bool updated_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Platform
