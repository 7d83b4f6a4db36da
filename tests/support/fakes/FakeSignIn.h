/*
 * Both fakes turn public fields into delayed answers, so a test scripts an outcome, makes the call
 * and then lets time pass. On the Google side a coroutine waits one frame and then runs the
 * outcome it was handed at the call. On the Apple side each request queues a closure that waits
 * for Update, and the closure reads the state, credential or error at that moment, so a test can
 * still change them after the request.
 */
#pragma once
// Scriptable Google and Apple sign-in libraries for tests of failures the local services do not
// produce: library errors with status codes, cancellations, credentials without a code.
#include <deque>
#include <functional>
#include <optional>

#include "engine/tasks/Tasks.h"
#include "platform/AppleAuthManager.h"
#include "platform/GoogleSignIn.h"

namespace TestSupport {

class FakeGoogleSignIn : public Platform::GoogleSignIn {
public:
    // What each sign-in answers: a user, or the exception it faults with.
    using Outcome = std::function<Platform::GoogleSignInUser()>;
    Outcome silent = []() -> Platform::GoogleSignInUser {
        throw Platform::GoogleSignInException(Platform::GoogleSignInException::SignInRequired,
                                              "Sign in required");
    };
    // Members are initialised in declaration order, so this must stay below `silent`. It is a
    // copy: scripting `silent` later leaves the interactive answer as it was.
    Outcome interactive = silent;
    int silentCalls = 0, interactiveCalls = 0, signOuts = 0;
    bool debugLogging = false;

    void Configure(const Platform::GoogleSignInConfiguration&) override {}
    void SetDebugLogging(bool enabled) override { debugLogging = enabled; }
    Engine::Task<Platform::GoogleSignInUser> SignInSilently() override { return Run(silent, silentCalls); }
    Engine::Task<Platform::GoogleSignInUser> SignIn() override { return Run(interactive, interactiveCalls); }
    void SignOut() override { ++signOuts; }
    Engine::Task<> Disconnect() override { return Engine::Tasks::CompletedTask(); }

private:
    // The outcome is taken by value because the caller's field may be reassigned during the wait.
    // `calls` is a reference into the fake and is used only before the wait.
    static Engine::Task<Platform::GoogleSignInUser> Run(Outcome outcome, int& calls) {
        ++calls;
        co_await Engine::Tasks::DelayFrames(1);
        co_return outcome();
    }
};

// Answers every call with the scripted result in the next Update.
class FakeAppleAuthManager : public Platform::AppleAuthManager {
public:
    Platform::CredentialState state = Platform::CredentialState::Authorized;
    std::optional<Platform::AppleIdCredential> credential;  // none: the login answers `error`
    Platform::AuthorizationErrorCode error = Platform::AuthorizationErrorCode::Canceled;
    int quickLogins = 0, fullLogins = 0;

    void GetCredentialState(const std::string&, std::function<void(Platform::CredentialState)> onState,
                            OnError) override {
        pending.push_back([this, onState] { onState(state); });
    }
    void QuickLogin(OnCredential ok, OnError fail) override {
        ++quickLogins;
        Answer(ok, fail);
    }
    void LoginWithAppleId(OnCredential ok, OnError fail) override {
        ++fullLogins;
        Answer(ok, fail);
    }
    void SetCredentialsRevokedCallback(std::function<void(const std::string&)> callback) override {
        revoked = std::move(callback);
    }
    void Update() override {
        // The queue is emptied before anything runs, so a callback that makes another request adds
        // to the next Update and does not disturb this loop.
        auto due = std::move(pending);
        pending.clear();
        for (auto& f : due) f();
    }

    std::function<void(const std::string&)> revoked;
    std::deque<std::function<void()>> pending;

private:
    void Answer(OnCredential ok, OnError fail) {
        pending.push_back([this, ok, fail] {
            if (credential)
                ok(*credential);
            else {
                Platform::AppleError e;
                e.code = error;
                fail(e);
            }
        });
    }
};

}  // namespace TestSupport
