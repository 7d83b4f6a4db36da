/*
 * Runs libmicrohttpd on a socket opened here and hands each request, once read, to the routes. The
 * library calls OnRequest several times per request: first with the headers, then for each piece
 * of the body, and last with no data, when Respond finds the handler and queues its answer. A
 * Pending carries the request between these calls until OnCompleted frees it. Handlers run on the
 * library's pool threads, several at once, so the routes must be complete before Start and
 * handlers must stand concurrent use.
 */
#include "server/HttpServer.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <microhttpd.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform::Server {

namespace {

// 16 MiB, compared with the announced length only; a body without one is checked against
// maxBodyBytes piece by piece.
constexpr unsigned long long kMaxDrainedBytes = 16ull << 20;

// One request as it arrives: its headers at once, its body in pieces.
struct Pending {
    HttpRequest request;
    // Once set, the body stays empty and Respond answers 413 without calling a handler.
    bool tooLarge = false;
};

// Called once per header; MHD_YES asks for the next one. Repeated headers are all kept, and one
// without a value is stored as "".
MHD_Result CollectHeader(void* cls, MHD_ValueKind, const char* key, const char* value) {
    static_cast<HttpRequest*>(cls)->headers.emplace_back(key, value ? value : "");
    return MHD_YES;
}

// nullopt means the file could not be opened; an empty file gives an empty text.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A listening socket on host:port; -1 with *error when none can be made.
int Listen(const std::string& host, int port, std::string* error) {
    addrinfo hints{};
    // Allows IPv4 and IPv6, whichever the host resolves to.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
        *error = "cannot resolve " + host;
        return -1;
    }
    int fd = -1;
    // Stops at the first address that can be bound and listened on, so a host with several
    // addresses is served on one of them.
    for (addrinfo* a = found; a && fd < 0; a = a->ai_next) {
        // Close-on-exec keeps a child process from holding the port, and non-blocking suits the
        // library's epoll loop.
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) continue;
        // SO_REUSEADDR lets a restarted server bind while connections of the previous run are
        // still in TIME_WAIT.
        const int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        // Many clients may connect at the same moment: a long queue keeps them from being dropped.
        if (::bind(fd, a->ai_addr, a->ai_addrlen) != 0 || ::listen(fd, 4096) != 0) {
            ::close(fd);
            // Back to -1 so that the loop tries the next address and a total failure is seen
            // below.
            fd = -1;
        }
    }
    // Only now, since the loop reads the addresses from this list.
    freeaddrinfo(found);
    if (fd < 0) *error = "cannot listen on " + host + ":" + std::to_string(port);
    return fd;
}

// Asks the socket itself, because with port 0 the system picks the number. Gives -1 when it cannot
// be read.
int BoundPort(int fd) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) return -1;
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return ntohs(reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

}  // namespace

// The constructor fills the first four members by position, so a new member belongs after them.
// The routes are a reference and must outlive the server.
struct HttpServer::Impl {
    HttpServerOptions options;
    const HttpRoutes& routes;
    HttpErrorWriter onError;
    HttpBeforeHandler beforeHandler;
    // Null means not running; Start and Stop both go by it.
    MHD_Daemon* daemon = nullptr;
    int port = 0;
    bool tls = false;
    std::string certificate{}, key{};  // the library reads them while it runs

    // Picks the answer in order: 413 for a body over the limit, the route's handler, or 404. A
    // path that exists for another method also ends in 404, since Find checks both.
    MHD_Result Respond(MHD_Connection* connection, Pending& pending) {
        HttpResponse response;
        HttpRequest& request = pending.request;
        if (pending.tooLarge) {
            onError(request, response, 413);
        } else if (const HttpHandler* handler = routes.Find(request)) {
            if (beforeHandler) beforeHandler();
            try {
                (*handler)(request, response);
            } catch (...) {
                // Drops whatever the handler had written before it threw. The catch also keeps
                // exceptions from passing through the C library's frames.
                response = HttpResponse();
                onError(request, response, 500);
            }
        } else {
            onError(request, response, 404);
        }
        // The library sends after this function has returned and response is gone, so it needs its
        // own copy of the body.
        MHD_Response* answer = MHD_create_response_from_buffer(response.body.size(), response.body.data(),
                                                               MHD_RESPMEM_MUST_COPY);
        if (!answer) return MHD_NO;
        MHD_add_response_header(answer, MHD_HTTP_HEADER_CONTENT_TYPE, response.contentType.c_str());
        const MHD_Result queued =
            MHD_queue_response(connection, static_cast<unsigned>(response.status), answer);
        // Gives up only this function's reference; a queued answer holds its own. Done whether or
        // not queuing worked, so nothing leaks.
        MHD_destroy_response(answer);
        return queued;
    }

    static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* url, const char* method,
                                const char*, const char* data, std::size_t* size, void** state) {
        Impl& self = *static_cast<Impl*>(cls);
        auto* pending = static_cast<Pending*>(*state);
        // A null state marks the first call for a request. No body has arrived yet, so this call
        // only records the request and its announced size.
        if (!pending) {
            pending = new Pending;
            *state = pending;
            pending->request.method = method;
            pending->request.path = url;
            MHD_get_connection_values(connection, MHD_HEADER_KIND, CollectHeader, &pending->request);
            // A body announced larger than the limit is read on but not kept, so that the client
            // gets its answer (one that stops sending at the first refusal would not). Past
            // kMaxDrainedBytes it is refused before any of it is read.
            const char* length =
                MHD_lookup_connection_value(connection, MHD_HEADER_KIND, MHD_HTTP_HEADER_CONTENT_LENGTH);
            // Without a Content-Length, as with chunked bodies, this is 0 and the limit is
            // enforced on the pieces below.
            const unsigned long long announced = length ? std::strtoull(length, nullptr, 10) : 0;
            pending->tooLarge = announced > self.options.maxBodyBytes;
            if (announced > kMaxDrainedBytes) return self.Respond(connection, *pending);
            return MHD_YES;
        }
        // Setting *size to 0 tells the library that the whole piece was taken; a call that arrives
        // with 0 means the body is complete.
        if (*size) {
            // A body past the limit is read on but not kept.
            std::string& body = pending->request.body;
            // With a limit of 1000 and 900 bytes held, a piece of 100 is still kept, while one of
            // 200 makes the request too large.
            if (!pending->tooLarge && body.size() + *size > self.options.maxBodyBytes) {
                pending->tooLarge = true;
                // Swapping with an empty string frees the memory at once; clear() would usually
                // keep it until the request ends.
                std::string().swap(body);
            }
            if (!pending->tooLarge) body.append(data, *size);
            *size = 0;
            return MHD_YES;
        }
        return self.Respond(connection, *pending);
    }

    // The library calls this however the request ended, also after a timeout or a lost connection,
    // so it is the one place that frees the Pending. Deleting null is harmless.
    static void OnCompleted(void*, MHD_Connection*, void** state, MHD_RequestTerminationCode) {
        delete static_cast<Pending*>(*state);
        *state = nullptr;
    }

    static void OnLibraryLog(void*, const char*, va_list) {
        // Its lines name timeouts and refused connections, the normal life of a public server.
    }
};

HttpServer::HttpServer(HttpServerOptions options, const HttpRoutes& routes, HttpErrorWriter onError,
                       HttpBeforeHandler beforeHandler)
    : impl_(new Impl{std::move(options), routes, std::move(onError), std::move(beforeHandler)}) {}

HttpServer::~HttpServer() {
    // Must come before impl_ is freed, because the pool threads work on it.
    Stop();
}

bool HttpServer::Start(std::string* error) {
    // Stores the reason when the caller wants one and gives the false that Start returns.
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (impl_->daemon) return fail("already started");
    // A thread count of 0 or less in the options becomes 8 when the daemon is started below.
    const HttpServerOptions& o = impl_->options;
    // All three entries start as end marks, so without TLS the list is empty. TLS replaces the
    // first two and the third still ends the list.
    MHD_OptionItem tlsItems[3] = {
        {MHD_OPTION_END, 0, nullptr}, {MHD_OPTION_END, 0, nullptr}, {MHD_OPTION_END, 0, nullptr}};
    unsigned flags = MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_ERROR_LOG;
    // TLS is on only when both files are named.
    impl_->tls = !o.certificateFile.empty() && !o.keyFile.empty();
    if (impl_->tls) {
        if (MHD_is_feature_supported(MHD_FEATURE_TLS) != MHD_YES)
            return fail("this server's HTTP library has no TLS");
        std::optional<std::string> certificate = ReadFile(o.certificateFile), key = ReadFile(o.keyFile);
        if (!certificate) return fail("cannot read the certificate " + o.certificateFile);
        if (!key) return fail("cannot read the key " + o.keyFile);
        // Moved into Impl before their addresses are taken: the library keeps the pointers, and
        // the local strings end with this block.
        impl_->certificate = std::move(*certificate);
        impl_->key = std::move(*key);
        tlsItems[0] = {MHD_OPTION_HTTPS_MEM_CERT, 0, impl_->certificate.data()};
        tlsItems[1] = {MHD_OPTION_HTTPS_MEM_KEY, 0, impl_->key.data()};
        flags |= MHD_USE_TLS;
    }
    std::string why;
    // Opened after the certificate files are read, so a failure there leaves no socket to close.
    const int fd = Listen(o.host, o.port, &why);
    if (fd < 0) return fail(why);
    impl_->port = BoundPort(fd);
    // One option and its values to a line.
    // clang-format off
    impl_->daemon = MHD_start_daemon(
        flags, 0, nullptr, nullptr, &Impl::OnRequest, impl_.get(),
        MHD_OPTION_EXTERNAL_LOGGER, &Impl::OnLibraryLog, nullptr,
        MHD_OPTION_LISTEN_SOCKET, fd,
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(o.threads > 0 ? o.threads : 8),
        MHD_OPTION_CONNECTION_TIMEOUT, o.connectionTimeoutSeconds,
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, o.connectionsPerAddress,
        MHD_OPTION_CONNECTION_LIMIT, o.maxConnections,
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, o.connectionMemoryBytes,
        MHD_OPTION_NOTIFY_COMPLETED, &Impl::OnCompleted, nullptr,
        MHD_OPTION_ARRAY, tlsItems,
        MHD_OPTION_END);
    // clang-format on
    if (!impl_->daemon) {
        ::close(fd);
        // The socket was closed by hand because no daemon took it over. With TLS on, the message
        // points to the certificate and key, which the library examines only while starting.
        return fail(impl_->tls ? "cannot use the certificate " + o.certificateFile + " or its key"
                               : "cannot start serving on " + o.host);
    }
    return true;
}

// Waits for the library's threads to end, so it must not be called from a handler. A second call
// does nothing.
void HttpServer::Stop() {
    if (!impl_->daemon) return;
    MHD_stop_daemon(impl_->daemon);  // closes the listening socket too
    impl_->daemon = nullptr;
}

// The port really bound, which matters when the options ask for port 0; it is 0 before the first
// Start.
int HttpServer::port() const {
    return impl_->port;
}

bool HttpServer::tls() const {
    return impl_->tls;
}

}  // namespace Platform::Server
