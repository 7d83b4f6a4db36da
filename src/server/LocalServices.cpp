/*
 * Holds the context shared by the sign-in services, the web service and the game backend, and runs
 * the one HTTP server that carries them. Routes are registered once, at construction, with
 * references into that context; starting then checks the options, builds the server over those
 * routes and keeps it only if it could bind. A request passes the optional delay, then its
 * handler, which reads the body, issues or verifies tokens against the store and answers through
 * the context. Server threads share the context, so the store and the list of used codes each have
 * their own lock.
 */
#include "server/LocalServices.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "server/HttpServer.h"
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

// Leaves the status alone; a caller that wants another one sets it itself, as Refuse does.
void ServiceContext::Answer(HttpResponse& res, const nlohmann::json& body) {
    res.SetContent(body.dump(), "application/json");
}

void ServiceContext::Refuse(const HttpRequest& req, HttpResponse& res, int status,
                            const std::string& reason) const {
    res.status = status;
    Answer(res, {{"error", reason}});
    Log("Refused " + req.method + " " + req.path + ": " + reason);
}

std::optional<nlohmann::json> ServiceContext::JsonBody(const HttpRequest& req, HttpResponse& res) const {
    // The HTTP layer lets larger bodies through than this limit. With the default of 64 KiB it
    // reads up to 512 KiB, so a body of 100 KiB arrives here and gets the 413 in JSON form.
    if (req.body.size() > options.maxBodyBytes) {
        Refuse(req, res, 413, "body too large");
        return std::nullopt;
    }
    // Parsing with exceptions off gives a discarded value on bad syntax, which is not an object
    // either. One check therefore covers broken text, an empty body and valid JSON of another
    // kind, such as an array.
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
    // The generation ties the token to the account as it is now: once the account moves from
    // generation 0 to 1, a token with gen 0 fails in Verify. Times are in milliseconds of the
    // server's clock, the same clock that Verify compares with.
    return Tokens::Sign(store.Secret(), {{"typ", kind},
                                         {"svc", account.service},
                                         {"sub", account.userId},
                                         {"gen", account.generation},
                                         {"iat", now},
                                         {"exp", now + lifetimeMillis},
                                         {"jti", Tokens::RandomHex(8)}});
}

// Gives the account only when the signature, kind, service, expiry, generation and state all hold.
// Every failure looks the same to the caller, who cannot tell an expired token from a forged one.
std::optional<Account> ServiceContext::Verify(const std::string& token, const std::string& kind,
                                              const std::string& service) {
    std::optional<nlohmann::json> payload = Tokens::Open(store.Secret(), token);
    if (!payload) return std::nullopt;
    const nlohmann::json& p = *payload;
    if (p.value("typ", "") != kind || p.value("svc", "") != service) return std::nullopt;
    // The expiry moment itself is already too late: a token with exp 5000 is good at 4999 and
    // refused at 5000.
    if (!p["exp"].is_number_integer() || p["exp"].get<std::int64_t>() <= NowMillis()) return std::nullopt;
    std::optional<Account> account = store.Find(service, p.value("sub", ""));
    if (!account || !p["gen"].is_number_integer() || p["gen"].get<int>() != account->generation)
        return std::nullopt;
    if (service == "apple" && account->appleState != AppleState::Authorized) return std::nullopt;
    // Must stay the last check because it uses the code up. Moved earlier, a code that then failed
    // another check would be spent without having signed anyone in.
    if (kind == "apple_code" && !UseCodeOnce(p)) return std::nullopt;
    return account;
}

// True the first time an id is seen, false for a repeat or a payload without an id. Dropping old
// ids and adding the new one happen under one lock, so two requests racing with the same code
// cannot both win.
bool ServiceContext::UseCodeOnce(const nlohmann::json& payload) {
    const std::string id = payload.value("jti", "");
    if (id.empty()) return false;
    const std::int64_t now = NowMillis();
    std::lock_guard lock(usedCodesMutex);
    // Expired codes are refused anyway: their ids need no keeping, so the list stays as long as
    // the codes of the last five minutes.
    std::erase_if(usedCodes, [now](const auto& entry) { return entry.second <= now; });
    return usedCodes.emplace(id, payload["exp"].get<std::int64_t>()).second;
}

// ---- the server ----

struct LocalServices::Impl {
    // The store's log line goes through the context that is still being built around it. This
    // works because the store's constructor only keeps the function and logs nothing yet. The
    // lambda holds this Impl's address, so an Impl must not be moved.
    explicit Impl(LocalServicesOptions o)
        : context{o, ServerStore(o.dataFolder, [this](const std::string& line) { context.Log(line); })} {}

    ServiceContext context;
    HttpRoutes routes;
    std::unique_ptr<HttpServer> server;
    // Atomic because SetResponseDelay may change it while server threads read it before their
    // handlers.
    std::atomic<int> delayMillis{0};
};

LocalServices::LocalServices(LocalServicesOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {
    HttpRoutes& routes = impl_->routes;
    routes.Get("/health", [](const HttpRequest&, HttpResponse& res) { res.SetContent("ok", "text/plain"); });
    RegisterMakerWebService(routes, impl_->context);
    RegisterGoogleSignIn(routes, impl_->context);
    RegisterAppleSignIn(routes, impl_->context);
    RegisterGameBackend(routes, impl_->context);
}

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
    // The folder itself is made (0700) by the first write, so a run that signs nobody in leaves
    // nothing; a path that names something else would keep every account in memory alone.
    std::error_code ec;
    if (!o.dataFolder.empty() && std::filesystem::exists(o.dataFolder, ec) &&
        !std::filesystem::is_directory(o.dataFolder, ec))
        return fail("the data folder " + o.dataFolder.string() + " is not a folder");
    HttpServerOptions http;
    http.host = o.host;
    http.port = o.port;
    // A certificate given together with a loopback host is not passed on, so such a server speaks
    // plain HTTP.
    if (!IsLoopbackHost(o.host)) {
        if (o.certificateFile.empty() || o.keyFile.empty())
            return fail("serving on " + o.host + " needs TLS: give a certificate and a key file");
        http.certificateFile = o.certificateFile;
        http.keyFile = o.keyFile;
    }
    http.threads = o.threads > 0 ? o.threads : 8;
    http.connectionTimeoutSeconds = o.connectionTimeoutSeconds;
    http.connectionsPerAddress = o.connectionsPerAddress;
    // Bodies a little over the limit still reach the services, which answer in their own form.
    // The game backend takes player files of up to 256 KiB.
    http.maxBodyBytes = std::max<std::size_t>(o.maxBodyBytes * 4, 512 * 1024);
    ServiceContext& context = impl_->context;
    auto onError = [&context](const HttpRequest& req, HttpResponse& res, int status) {
        // rfind from position 0 is a prefix test: it matches only at the start of the path.
        if (status == 413 && req.path.rfind("/pellunet/", 0) == 0) {
            // The web service answers in its own form, whatever the size.
            ServiceContext::Answer(
                res, {{"result", "WRONG_PARAMETERS"}, {"errorMessage", "the request is too large"}});
            context.Log("Refused " + req.path + ": WRONG_PARAMETERS (the request is too large)");
        } else if (status == 413) {
            context.Refuse(req, res, 413, "body too large");
        } else if (status == 404) {
            context.Refuse(req, res, 404, "no such service");
        } else {
            context.Refuse(req, res, 500, "internal error");
        }
    };
    std::atomic<int>& delay = impl_->delayMillis;
    auto before = [&delay] {
        if (int ms = delay.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    };
    // Kept in a local until it has started. After a failure the member stays empty, port() still
    // gives 0 and Start may be tried again.
    auto server = std::make_unique<HttpServer>(http, impl_->routes, onError, before);
    if (!server->Start(error)) return false;
    impl_->server = std::move(server);
    return true;
}

void LocalServices::Stop() {
    // Destroying the server stops it. A second call finds nothing to do, and Start can then build
    // a new server over the same routes.
    impl_->server.reset();
}

int LocalServices::port() const {
    return impl_->server ? impl_->server->port() : 0;
}

std::string LocalServices::baseUrl() const {
    const std::string& host = impl_->context.options.host;
    const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return std::string(impl_->server && impl_->server->tls() ? "https://" : "http://") + shown + ":" +
           std::to_string(port()) + "/";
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
