#pragma once
// The local services program: the maker's web service, the Google and Apple sign-in services and
// the game backend (sessions, player files, names, leaderboards; on SQLite),
// served over HTTP by one server. quarnvane-server runs it alone; the game runs it in-process on a
// free loopback port when no server address is set. Plain HTTP only on loopback; any other
// address needs a certificate and key (TLS). Each service registers its own routes, so a further
// one joins the same program. No header of the HTTP library shows through here.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "server/ServerStore.h"

namespace Platform::Server {

struct LocalServicesOptions {
    std::filesystem::path dataFolder;
    std::string host = "127.0.0.1";
    int port = 0;                          // 0: a free port
    std::string certificateFile, keyFile;  // needed when the host is not a loopback address
    // Accept staff test account ids (developer servers only).
    bool testAccounts = false;
    // The server's clock (milliseconds since 1970, UTC); unset: the system clock. The game's
    // in-process services use the game's clock, so a headless run on its virtual clock repeats.
    std::function<std::int64_t()> nowMillis;
    // One line per refusal and per start and stop; never a token. Unset: standard error.
    std::function<void(const std::string&)> log;
    std::size_t maxBodyBytes = 64 * 1024;  // larger bodies are refused
    int threads = 8;
    // A connection quiet this long is closed (idle, or a request that trickles in).
    unsigned connectionTimeoutSeconds = 4;
    // Connections one address may hold at once; more are refused.
    unsigned connectionsPerAddress = 64;
};

class LocalServices {
public:
    explicit LocalServices(LocalServicesOptions options);
    ~LocalServices();  // stops
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    // Binds and serves on a thread of its own; false with *error when it cannot.
    bool Start(std::string* error = nullptr);
    void Stop();
    int port() const;
    // "http://127.0.0.1:<port>/" (https for TLS).
    std::string baseUrl() const;

    // For tests and developer tools: the Apple account's state, as the user's settings would change it.
    bool SetAppleCredentialState(const std::string& userId, AppleState state);
    // Every answer waits this long first (tests of slow servers).
    void SetResponseDelay(std::chrono::milliseconds delay);
    ServerStore& store();

    static bool IsLoopbackHost(const std::string& host);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Server
