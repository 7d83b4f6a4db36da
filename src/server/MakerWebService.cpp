// The maker's web service: POST <base>pellunet/<command> with the form field "json" holding the
// envelope {"version", "game", "gameVersion", "platform", "data"}. Every answer is a JSON object
// whose "result" names a response status; failures add "errorMessage".
#include <cstdlib>

#include "server/ServiceContext.h"
#include "server/Tokens.h"

namespace Platform::Server {

namespace {

void Fail(ServiceContext& context, const HttpRequest& req, HttpResponse& res, const char* result,
          const std::string& message) {
    ServiceContext::Answer(res, {{"result", result}, {"errorMessage", message}});
    context.Log("Refused " + req.path + ": " + result + " (" + message + ")");
}

std::size_t BodySize(const HttpRequest& req) {
    std::size_t size = req.body.size();
    const std::string length = req.Header("Content-Length");
    if (!length.empty()) size = std::max<std::size_t>(size, std::strtoull(length.c_str(), nullptr, 10));
    return size;
}

std::optional<std::string> EnvelopeText(const HttpRequest& req) {
    return req.FormField("json");
}

bool IsEnvelope(const nlohmann::json& e) {
    if (!e.is_object()) return false;
    for (const char* key : {"version", "game", "gameVersion", "platform"})
        if (!e.contains(key) || !e[key].is_string()) return false;
    return e.contains("data") && (e["data"].is_object() || e["data"] == "");
}

void ServerTime(ServiceContext& context, const nlohmann::json&, const HttpRequest&, HttpResponse& res) {
    ServiceContext::Answer(res, {{"result", "SUCCESS"}, {"serverTime", context.NowMillis()}});
}

// The game sends the Apple credential's authorization code and identity token as Base64 of their
// bytes; the code decoded is one of the sign-in service's codes.
void RevokeAppleToken(ServiceContext& context, const nlohmann::json& data, const HttpRequest& req,
                      HttpResponse& res) {
    auto bytes = [&data](const char* key) -> std::optional<std::string> {
        auto it = data.is_object() ? data.find(key) : data.end();
        if (it == data.end() || !it->is_string()) return std::nullopt;
        return Tokens::FromBase64(it->get_ref<const std::string&>());
    };
    const std::optional<std::string> code = bytes("appleAuthorizationCode");
    if (!code || code->empty())
        return Fail(context, req, res, "WRONG_PARAMETERS", "appleAuthorizationCode must be Base64 text");
    if (!bytes("appleIdentityToken"))
        return Fail(context, req, res, "WRONG_PARAMETERS", "appleIdentityToken must be Base64 text");
    std::optional<Account> account = context.Verify(*code, "apple_code", "apple");
    if (!account)
        return Fail(context, req, res, "INVALID_CREDENTIALS", "the authorization code is not valid");
    context.store.Revoke("apple", account->userId);
    ServiceContext::Answer(res, {{"result", "SUCCESS"}});
}

}  // namespace

void RegisterMakerWebService(HttpRoutes& server, ServiceContext& context) {
    server.PostUnder("/pellunet/", [&context](const HttpRequest& req, HttpResponse& res) {
        if (BodySize(req) > context.options.maxBodyBytes)
            return Fail(context, req, res, "WRONG_PARAMETERS", "the request is too large");
        std::optional<std::string> text = EnvelopeText(req);
        if (!text) return Fail(context, req, res, "WRONG_PARAMETERS", "the form field 'json' is missing");
        nlohmann::json envelope = nlohmann::json::parse(*text, nullptr, false);
        if (!IsEnvelope(envelope)) return Fail(context, req, res, "WRONG_PARAMETERS", "malformed envelope");
        const std::string command = req.matches[1];
        // The game's command names the server time with a trailing blank.
        if (command == "getservertime " || command == "getservertime")
            return ServerTime(context, envelope["data"], req, res);
        if (command == "revokeappletoken") return RevokeAppleToken(context, envelope["data"], req, res);
        Fail(context, req, res, "FAILED", "unknown command");
    });
}

}  // namespace Platform::Server
