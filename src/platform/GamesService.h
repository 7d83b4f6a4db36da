#pragma once
// The platform's games service as the game would call it: configure, activate, authenticate
// (silently, or with a prompt allowed), sign out, and the signed-in player's ID token and id. The
// local stand-in signs in with the device's Google account through the Google sign-in stand-in,
// as the games service does on a phone.
#include <memory>
#include <string>

#include "engine/tasks/Task.h"

namespace Platform {

enum class GamesSignInStatus { Success, Canceled, Failed };

class GamesService {
public:
    virtual ~GamesService() = default;
    // With requestIdToken, a sign-in also gets an ID token for the game's server (its OAuth client).
    virtual void Configure(bool requestIdToken, const std::string& webClientId) = 0;
    virtual void Activate(bool debugLogging) = 0;
    virtual Engine::Task<GamesSignInStatus> Authenticate(bool mayPrompt) = 0;
    virtual bool IsAuthenticated() const = 0;
    virtual std::string GetIdToken() const = 0;
    virtual std::string GetUserId() const = 0;
    virtual void SignOut() = 0;

    static GamesService& Current();
    static void SetCurrent(std::unique_ptr<GamesService> service);
};

// Over GoogleSignIn::Current(): a silent authentication is its silent sign-in, one that may
// prompt its interactive sign-in.
class GamesServiceLocal : public GamesService {
public:
    void Configure(bool requestIdToken, const std::string& webClientId) override;
    void Activate(bool debugLogging) override;
    Engine::Task<GamesSignInStatus> Authenticate(bool mayPrompt) override;
    bool IsAuthenticated() const override { return !userId_.empty(); }
    std::string GetIdToken() const override { return requestIdToken_ ? idToken_ : std::string(); }
    std::string GetUserId() const override { return userId_; }
    void SignOut() override;

private:
    bool requestIdToken_ = false;
    bool active_ = false;
    std::string userId_;
    std::string idToken_;
};

}  // namespace Platform
