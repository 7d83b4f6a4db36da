/*
 * Turns sign-in calls into JSON requests and hands the results back through a queue. A request's
 * completion handler does not call the game itself; it pushes a closure onto the pending queue in
 * Shared, and Update runs that queue, so without regular Update calls no answer arrives. Shared is
 * held by the manager and by requests under way, so a late answer can still read it. Quick and
 * full login meet in Authorize, which stores the device credential that a later QuickLogin reads
 * and sets the user that Watch asks about.
 */
#include "platform/AppleAuthManager.h"

#include <deque>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/serialization/Json.h"
#include "platform/LocalServiceCall.h"
#include "platform/SecureStorage.h"
#include "platform/SignInPrompt.h"

namespace Platform {

namespace {

AppleSignInPlatform::Factory& CurrentFactory() {
    static AppleSignInPlatform::Factory factory;
    return factory;
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

AppleError ErrorOf(AuthorizationErrorCode code, std::string description) {
    AppleError error;
    error.code = code;
    error.localizedDescription = std::move(description);
    return error;
}

// Without a running engine the clock reads 0. While that lasts, Watch sends one request, moves
// nextWatch to 10 and sends no more.
double Now() {
    return Engine::Runtime::Current() ? Engine::Time::realtimeSinceStartup() : 0.0;
}

std::optional<CredentialState> StateFromName(const std::string& name) {
    if (name == "Revoked") return CredentialState::Revoked;
    if (name == "Authorized") return CredentialState::Authorized;
    if (name == "NotFound") return CredentialState::NotFound;
    if (name == "Transferred") return CredentialState::Transferred;
    return std::nullopt;
}

// Runs then(answer) when the call completes (on the main thread).
Engine::Task<> Await(Engine::Task<ServiceAnswer> call, std::function<void(const ServiceAnswer&)> then) {
    // Both parameters are taken by value, so they live in the coroutine frame while the call is
    // under way, after After has returned.
    ServiceAnswer answer = co_await call;
    then(answer);
}

void After(Engine::Task<ServiceAnswer> call, std::function<void(const ServiceAnswer&)> then) {
    Await(std::move(call), std::move(then)).Forget();
}

}  // namespace

bool AppleSignInPlatform::IsCurrentPlatformSupported() {
    return static_cast<bool>(CurrentFactory());
}

std::unique_ptr<AppleAuthManager> AppleSignInPlatform::CreateManager() {
    return CurrentFactory() ? CurrentFactory()() : nullptr;
}

void AppleSignInPlatform::SetFactory(Factory factory) {
    CurrentFactory() = std::move(factory);
}

// Answers wait here until Update; a request that completes after the manager is gone finds it
// marked dead and delivers nothing.
struct AppleAuthManagerLocal::Shared {
    bool alive = true;
    std::deque<std::function<void()>> pending;
    std::function<void(const std::string&)> onRevoked;
    std::string watchedUser;
    double nextWatch = 0.0;
    // True while a watch request is under way, so a slow answer does not lead to a second request
    // beside it.
    bool watching = false;
};

AppleAuthManagerLocal::AppleAuthManagerLocal(std::string baseUrl)
    : baseUrl_(std::move(baseUrl)), shared_(std::make_shared<Shared>()) {}

AppleAuthManagerLocal::~AppleAuthManagerLocal() {
    shared_->alive = false;
}

void AppleAuthManagerLocal::GetCredentialState(const std::string& userId,
                                               std::function<void(CredentialState)> onState,
                                               OnError onError) {
    std::shared_ptr<Shared> shared = shared_;
    // The user is watched from the moment of asking, whatever the answer turns out to be.
    shared->watchedUser = userId;
    After(PostJson(baseUrl_ + "apple/state", {{"user", userId}}),
          [shared, onState, onError](const ServiceAnswer& answer) {
              if (!shared->alive) return;
              std::string wrong;  // a state of the wrong kind counts as none
              std::optional<CredentialState> state =
                  answer.ok() ? StateFromName(answer.Text("state", wrong)) : std::nullopt;
              if (state)
                  shared->pending.push_back([onState, s = *state] { onState(s); });
              else
                  shared->pending.push_back([onError, e = answer.error] {
                      onError(ErrorOf(AuthorizationErrorCode::Failed, e.empty() ? "no credential state" : e));
                  });
          });
}

void AppleAuthManagerLocal::Authorize(const std::string& path, std::string body, OnCredential onSuccess,
                                      OnError onError) {
    std::shared_ptr<Shared> shared = shared_;
    After(PostJson(baseUrl_ + path, Engine::JsonValue::parse(body)), [shared, onSuccess, path,
                                                                      onError](const ServiceAnswer& answer) {
        if (!shared->alive) return;
        if (!answer.ok()) {
            // Status 401 counts as a refusal and becomes Failed. An answer with status 500, say,
            // or no answer at all becomes Unknown with the call's own error text.
            const bool refused = answer.answered && answer.status == 401;
            shared->pending.push_back([onError, refused, e = answer.error] {
                onError(ErrorOf(refused ? AuthorizationErrorCode::Failed : AuthorizationErrorCode::Unknown,
                                refused ? "no authorized credential" : e));
            });
            return;
        }
        AppleIdCredential credential;
        std::string wrong;
        // These reads share one wrong, checked once below, before anything is stored or watched.
        credential.user = answer.Text("user", wrong);
        credential.identityToken = Bytes(answer.Text("identityToken", wrong));
        credential.authorizationCode = Bytes(answer.Text("authorizationCode", wrong));
        const std::string device = answer.Text("deviceCredential", wrong);
        if (!wrong.empty()) {
            // An answer of the wrong shape fails naming its request.
            shared->pending.push_back(
                [onError, message = path + ": the answer's \"" + wrong + "\" is not a text"] {
                    onError(ErrorOf(AuthorizationErrorCode::Unknown, message));
                });
            return;
        }
        // An empty device credential leaves the stored one in place.
        if (!device.empty()) SecureStorage::Current().Set(kDeviceCredentialKey, device);
        shared->watchedUser = credential.user;
        shared->pending.push_back([onSuccess, credential] { onSuccess(credential); });
    });
}

void AppleAuthManagerLocal::QuickLogin(OnCredential onSuccess, OnError onError) {
    std::optional<std::string> device = SecureStorage::Current().Get(kDeviceCredentialKey);
    if (!device) {
        // Queued like a service answer, so onError runs from Update and not inside this call.
        shared_->pending.push_back(
            [onError] { onError(ErrorOf(AuthorizationErrorCode::Failed, "no credential on this device")); });
        return;
    }
    Authorize("apple/quick", Engine::JsonValue{{"deviceCredential", *device}}.dump(), std::move(onSuccess),
              std::move(onError));
}

void AppleAuthManagerLocal::LoginWithAppleId(OnCredential onSuccess, OnError onError) {
    AskThenAuthorize(std::move(onSuccess), std::move(onError)).Forget();
}

Engine::Task<> AppleAuthManagerLocal::AskThenAuthorize(OnCredential onSuccess, OnError onError) {
    std::optional<std::string> name = co_await SignInPrompt::AskAccountNameAsync("Apple");
    if (!name) {
        shared_->pending.push_back(
            [onError] { onError(ErrorOf(AuthorizationErrorCode::Canceled, "The user canceled")); });
        co_return;
    }
    Authorize(
        "apple/authorize",
        Engine::JsonValue{{"account", *name}, {"secret", SecureStorage::Current().DeviceSecret()}}.dump(),
        std::move(onSuccess), std::move(onError));
}

void AppleAuthManagerLocal::SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback) {
    shared_->onRevoked = std::move(callback);
}

// Apple tells a running app when its credential is revoked; the stand-in asks now and then.
void AppleAuthManagerLocal::Watch() {
    Shared& s = *shared_;
    // A request needs a known user, a listener and no other watch request under way. nextWatch
    // starts at 0, so the first Update that meets this asks at once; a request sent at 12 s holds
    // the next back until 22 s.
    if (s.watching || s.watchedUser.empty() || !s.onRevoked || Now() < s.nextWatch) return;
    s.watching = true;
    s.nextWatch = Now() + kWatchSeconds;
    std::shared_ptr<Shared> shared = shared_;
    const std::string user = s.watchedUser;
    After(PostJson(baseUrl_ + "apple/state", {{"user", user}}), [shared, user](const ServiceAnswer& answer) {
        // Cleared ahead of the returns below, or one failed request would end the watching for
        // good.
        shared->watching = false;
        std::string wrong;  // a state of the wrong kind counts as none
        // A failed request gives an empty state, which is not taken as a revocation.
        const std::string state = answer.ok() ? answer.Text("state", wrong) : std::string();
        if (!shared->alive || (state != "Revoked" && state != "NotFound")) return;
        // A login or state query may have changed the user meanwhile; this answer then says
        // nothing about the new one.
        if (shared->watchedUser != user) return;
        // Clearing the user stops further requests, so one revocation gives one notice. Deleting
        // the device credential makes the next QuickLogin fail without asking the service.
        shared->watchedUser.clear();
        SecureStorage::Current().Delete(kDeviceCredentialKey);
        shared->pending.push_back([shared, user] {
            // Read at delivery, so a callback replaced or cleared after the answer came is
            // respected.
            if (shared->onRevoked) shared->onRevoked(user);
        });
    });
}

void AppleAuthManagerLocal::Update() {
    Watch();
    // Callbacks may queue further answers; those wait for the next frame.
    std::deque<std::function<void()>> due;
    // The loop runs over a local queue because a push onto the deque being iterated would
    // invalidate its iterators.
    due.swap(shared_->pending);
    for (auto& callback : due) callback();
}

}  // namespace Platform
