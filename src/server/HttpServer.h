#pragma once
// The server's HTTP layer: event-driven, on a few threads that each poll many connections, so a
// client that trickles its request or sits idle costs a socket and a little memory, never a thread.
// Connections are closed after a quiet spell, each address may hold only so many, and a request's
// headers must fit the per-connection memory (larger ones are refused with 431).
#include <memory>
#include <string>

#include "server/Http.h"

namespace Platform::Server {

struct HttpServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;                          // 0: a free port
    std::string certificateFile, keyFile;  // both set: TLS
    int threads = 8;
    unsigned connectionTimeoutSeconds = 4;          // a connection quiet this long is closed
    unsigned connectionsPerAddress = 64;            // more from one address are refused at once
    unsigned maxConnections = 2048;                 // in all
    std::size_t connectionMemoryBytes = 32 * 1024;  // request line and headers must fit
    std::size_t maxBodyBytes = 512 * 1024;          // larger bodies are not read
};

// Writes the answer to a request no route took (404), whose body is too large (413) or whose
// handler threw (500).
using HttpErrorWriter = std::function<void(const HttpRequest&, HttpResponse&, int status)>;
// Runs before every handler (tests of slow servers delay here).
using HttpBeforeHandler = std::function<void()>;

class HttpServer {
public:
    HttpServer(HttpServerOptions options, const HttpRoutes& routes, HttpErrorWriter onError,
               HttpBeforeHandler beforeHandler = {});
    ~HttpServer();  // stops
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and serves on threads of its own; false with *error when it cannot.
    bool Start(std::string* error);
    void Stop();
    int port() const;
    bool tls() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Server
