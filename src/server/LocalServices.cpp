#include "server/LocalServices.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>

#include "server/ServiceContext.h"
#include "server/Tokens.h"

namespace Platform::Server {

// ---- the shared context ----

std::int64_t ServiceContext::NowMillis() const {
    if (options.nowMillis) return options.nowMillis();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void ServiceContext::Log(const std::string& line) const {
    if (options.log)
        options.log(line);
    else
        std::fprintf(stderr, "quarnvane-server: %s\n", line.c_str());
}

void ServiceContext::Answer(httplib::Response& res, const nlohmann::json& body) {
    res.set_content(body.dump(), "application/json");
}

void ServiceContext::Refuse(const httplib::Request& req, httplib::Response& res, int status,
                            const std::string& reason) const {
    res.status = status;
    Answer(res, {{"error", reason}});
    Log("Refused " + req.method + " " + req.path + ": " + reason);
}

std::optional<nlohmann::json> ServiceContext::JsonBody(const httplib::Request& req,
                                                       httplib::Response& res) const {
    if (req.body.size() > options.maxBodyBytes) {
        Refuse(req, res, 413, "body too large");
        return std::nullopt;
    }
    nlohmann::json body = nlohmann::json::parse(req.body, nullptr, false);
    if (!body.is_object()) {
        Refuse(req, res, 400, "the body is not a JSON object");
        return std::nullopt;
    }
    return body;
}

std::string ServiceContext::Issue(const Account& account, const std::string& kind,
                                  std::int64_t lifetimeMillis) {
    const std::int64_t now = NowMillis();
    return Tokens::Sign(store.Secret(), {{"typ", kind},
                                         {"svc", account.service},
                                         {"sub", account.userId},
                                         {"gen", account.generation},
                                         {"iat", now},
                                         {"exp", now + lifetimeMillis},
                                         {"jti", Tokens::RandomHex(8)}});
}

std::optional<Account> ServiceContext::Verify(const std::string& token, const std::string& kind,
                                              const std::string& service) {
    std::optional<nlohmann::json> payload = Tokens::Open(store.Secret(), token);
    if (!payload) return std::nullopt;
    const nlohmann::json& p = *payload;
    if (p.value("typ", "") != kind || p.value("svc", "") != service) return std::nullopt;
    if (!p["exp"].is_number_integer() || p["exp"].get<std::int64_t>() <= NowMillis()) return std::nullopt;
    std::optional<Account> account = store.Find(service, p.value("sub", ""));
    if (!account || !p["gen"].is_number_integer() || p["gen"].get<int>() != account->generation)
        return std::nullopt;
    if (service == "apple" && account->appleState != AppleState::Authorized) return std::nullopt;
    return account;
}

// ---- the server ----

struct LocalServices::Impl {
    explicit Impl(LocalServicesOptions o)
        : context{o, ServerStore(o.dataFolder, [this](const std::string& line) { context.Log(line); })} {}

    ServiceContext context;
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool tls = false;
    std::atomic<int> delayMillis{0};
};

LocalServices::LocalServices(LocalServicesOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

LocalServices::~LocalServices() {
    Stop();
}

bool LocalServices::IsLoopbackHost(const std::string& host) {
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

bool LocalServices::Start(std::string* error) {
    auto fail = [error](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (impl_->server) return fail("already started");
    const LocalServicesOptions& o = impl_->context.options;
    if (!IsLoopbackHost(o.host)) {
        if (o.certificateFile.empty() || o.keyFile.empty())
            return fail("serving on " + o.host + " needs TLS: give a certificate and a key file");
        auto ssl = std::make_unique<httplib::SSLServer>(o.certificateFile.c_str(), o.keyFile.c_str());
        if (!ssl->is_valid()) return fail("cannot use the certificate " + o.certificateFile + " or its key");
        impl_->server = std::move(ssl);
        impl_->tls = true;
    } else {
        impl_->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *impl_->server;
    const int threads = o.threads > 0 ? o.threads : 8;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    // Bodies a little over the limit still reach the services, which answer in their own form.
    // The game backend takes player files of up to 256 KiB.
    server.set_payload_max_length(std::max<std::size_t>(o.maxBodyBytes * 4, 512 * 1024));
    server.set_read_timeout(10, 0);
    server.set_write_timeout(10, 0);
    server.set_keep_alive_timeout(1);
    // Answers leave at once: with Nagle's algorithm a small answer waits for the client's delayed
    // acknowledgement, about 40 ms.
    server.set_tcp_nodelay(true);
    ServiceContext& context = impl_->context;
    std::atomic<int>& delay = impl_->delayMillis;
    server.set_pre_routing_handler([&delay](const httplib::Request&, httplib::Response&) {
        if (int ms = delay.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_error_handler([&context](const httplib::Request& req, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 413 && req.path.rfind("/pellunet/", 0) == 0) {
            // The web service answers in its own form, whatever the size.
            res.status = 200;
            ServiceContext::Answer(
                res, {{"result", "WRONG_PARAMETERS"}, {"errorMessage", "the request is too large"}});
            context.Log("Refused " + req.path + ": WRONG_PARAMETERS (the request is too large)");
        } else if (res.status == 413) {
            context.Refuse(req, res, 413, "body too large");
        } else if (res.status == 404) {
            context.Refuse(req, res, 404, "no such service");
        } else {
            ServiceContext::Answer(res, {{"error", "HTTP " + std::to_string(res.status)}});
        }
    });
    server.set_exception_handler(
        [&context](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
            context.Refuse(req, res, 500, "internal error");
        });
    server.Get("/health",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    RegisterMakerWebService(server, context);
    RegisterGoogleSignIn(server, context);
    RegisterAppleSignIn(server, context);
    RegisterGameBackend(server, context);

    impl_->port =
        o.port == 0 ? server.bind_to_any_port(o.host) : (server.bind_to_port(o.host, o.port) ? o.port : -1);
    if (impl_->port <= 0) {
        impl_->server.reset();
        return fail("cannot listen on " + o.host + ":" + std::to_string(o.port));
    }
    impl_->thread = std::thread([&server] { server.listen_after_bind(); });
    // A stop before the loop runs would be lost (and the thread never end): wait for it.
    for (int i = 0; i < 2000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void LocalServices::Stop() {
    if (!impl_->server) return;
    impl_->server->stop();
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_->server.reset();
}

int LocalServices::port() const {
    return impl_->port;
}

std::string LocalServices::baseUrl() const {
    const std::string& host = impl_->context.options.host;
    const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return std::string(impl_->tls ? "https://" : "http://") + shown + ":" + std::to_string(impl_->port) + "/";
}

bool LocalServices::SetAppleCredentialState(const std::string& userId, AppleState state) {
    return impl_->context.store.SetAppleState(userId, state);
}

void LocalServices::SetResponseDelay(std::chrono::milliseconds delay) {
    impl_->delayMillis.store(static_cast<int>(delay.count()));
}

ServerStore& LocalServices::store() {
    return impl_->context.store;
}

}  // namespace Platform::Server
