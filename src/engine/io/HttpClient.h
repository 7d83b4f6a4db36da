#pragma once
// Drives every HttpRequest through one libcurl multi handle. Call Poll() once per frame on the main
// thread: it never waits on the network, finishes requests whose transfer ended and runs their
// completion callbacks.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Engine {

class HttpRequest;

class HttpClient {
public:
    static void Poll();
    // Moves every running transfer along, waiting on the network, until none is left running or
    // maxWait has passed; completions still run at the next Poll. A loop on a virtual clock calls
    // it before Poll so that a request always completes in the frame after it was sent.
    static void Settle(std::chrono::milliseconds maxWait);
    // Requests sent and not yet finished.
    static std::size_t PendingCount();
    // Closes the connections kept open for reuse; does nothing while a transfer runs. A server
    // stopped next sees its kept-alive connections end at once instead of waiting out its idle time.
    static void CloseIdleConnections();

private:
    friend class HttpRequest;
    static std::uint64_t Register(HttpRequest* request);
    static void Unregister(std::uint64_t serial);
    static bool Start(void* easy, std::string* error);
    static void Stop(void* easy);
    // The request's callback runs at the next Poll.
    static void NotifyLater(std::uint64_t serial);
};

}  // namespace Engine
