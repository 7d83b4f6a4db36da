#pragma once
// The game's online side on this machine: the local services (in-process on a free loopback port
// with their data in the save folder, unless --server or the "server_url" preference names a
// separately run quarnvane-server), the secure storage file, the Google and Apple sign-in
// stand-ins, the web-service client and the authenticator of the hub. --sign-in-as answers the
// interactive sign-in, and SignIn() runs the device's sign-in once the boot is done.
#include <memory>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "engine/tasks/Task.h"
#include "engine/time/Clock.h"

namespace Platform::Server {
class LocalServices;
}

namespace Quarnvane::App {

class OnlineServices {
public:
    static constexpr const char* kServerUrlPreference = "server_url";

    OnlineServices();
    ~OnlineServices();  // uninstalls the stand-ins and stops the in-process services

    // False with *error when the in-process services cannot start.
    bool Start(const Options& options, Engine::Clock& clock, std::string* error);
    const std::string& baseUrl() const { return baseUrl_; }
    bool inProcess() const { return services_ != nullptr; }

    // The sign-in of the device's first login method, logged (never with a token); false when none.
    Engine::Task<bool> SignIn();

private:
    std::unique_ptr<Platform::Server::LocalServices> services_;
    std::string baseUrl_;
};

}  // namespace Quarnvane::App
