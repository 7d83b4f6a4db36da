// The local Google and Apple sign-in services. An interactive sign-in names an account (made on
// first use); the answer carries tokens signed by this server, which its verify routes check later:
// Google ID tokens (1 hour) and refresh tokens, Apple identity tokens (10 minutes), authorization
// codes (5 minutes) and the device credential of a quick login. Revoking an account ends all its
// tokens. The staff route accepts test account ids only on a server started with test accounts.
#include <cctype>

#include "server/ServiceContext.h"

namespace Platform::Server {

namespace {

// Milliseconds, the unit in which Issue takes a lifetime: 60 * kMinute is 3,600,000, one hour.
constexpr std::int64_t kMinute = 60'000;

// 1 to 64 printable characters.
bool IsAccountName(const nlohmann::json& name) {
    // The type test has to come first, because get_ref throws on a JSON value that is not a
    // string. An absent account arrives here as null and is turned down the same way.
    if (!name.is_string()) return false;
    const std::string& text = name.get_ref<const std::string&>();
    // size() counts bytes, so a UTF-8 name with multi-byte characters reaches the limit with fewer
    // than 64 of them.
    if (text.empty() || text.size() > 64) return false;
    // Read as unsigned, UTF-8 bytes from 0x80 up pass; as signed values they would be negative and
    // fail the 0x20 test.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

// A missing key and a value of another type both give an empty string, so a handler can pass the
// result straight on without a type exception.
std::string Text(const nlohmann::json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An interactive sign-in's account, bound at its first sign-in to the device secret the request
// carries ("secret", 16 to 256 characters): without it anyone who reaches the port could sign in
// as any player. A test server keeps the open form. Nothing, with the refusal written, otherwise.
std::optional<Account> SignInAccount(ServiceContext& context, const char* service, const nlohmann::json& body,
                                     const HttpRequest& req, HttpResponse& res) {
    // An absent key becomes null here and is refused. Passing this test also proves that "account"
    // exists, which body["account"] below relies on: operator[] on a const object must not be
    // given a missing key.
    if (!IsAccountName(body.value("account", nlohmann::json()))) {
        context.Refuse(req, res, 400, "an account name of 1 to 64 characters is required");
        return std::nullopt;
    }
    const std::string secret = Text(body, "secret");
    const bool open = context.options.testAccounts;
    // The length limits bind only when test accounts are off; an open server goes on with a short,
    // long or absent secret.
    if (!open && (secret.size() < 16 || secret.size() > 256)) {
        context.Refuse(req, res, 400, "the device secret is missing");
        return std::nullopt;
    }
    // The size test matters only on an open server, where a secret over 256 bytes is passed on as
    // empty; otherwise the check above has already refused it.
    std::optional<Account> account =
        context.store.FindOrCreate(service, body["account"], secret.size() <= 256 ? secret : "", open);
    if (!account) context.Refuse(req, res, 403, "the account belongs to another device");
    return account;
}

using Handler = void (*)(ServiceContext&, const nlohmann::json&, const HttpRequest&, HttpResponse&);

// The lambda keeps a reference to the context, so the context must outlive the routes. When
// JsonBody gives nothing it has already written the refusal, and the handler must not run and
// answer a second time.
void Route(HttpRoutes& server, ServiceContext& context, const char* path, Handler handler) {
    server.Post(path, [&context, handler](const HttpRequest& req, HttpResponse& res) {
        if (std::optional<nlohmann::json> body = context.JsonBody(req, res))
            handler(context, *body, req, res);
    });
}

// ---- Google ----

nlohmann::json GoogleUser(ServiceContext& context, const Account& account) {
    // Shared by sign-in and refresh: each call issues a new one-hour ID token for the same user
    // id.
    return {{"userId", account.userId},
            {"displayName", account.name},
            {"idToken", context.Issue(account, "google_id", 60 * kMinute)}};
}

void GoogleSignIn(ServiceContext& context, const nlohmann::json& body, const HttpRequest& req,
                  HttpResponse& res) {
    std::optional<Account> account = SignInAccount(context, "google", body, req, res);
    if (!account) return;
    nlohmann::json user = GoogleUser(context, *account);
    // Added only at the interactive sign-in, with a lifetime of 365 days. GoogleToken answers
    // without one, so the client has to keep this token.
    user["refreshToken"] = context.Issue(*account, "google_refresh", 365 * 24 * 60 * kMinute);
    ServiceContext::Answer(res, user);
}

void GoogleToken(ServiceContext& context, const nlohmann::json& body, const HttpRequest& req,
                 HttpResponse& res) {
    // The kind passed to Verify separates the tokens: an ID token presented here is not accepted
    // as a refresh token.
    std::optional<Account> account = context.Verify(Text(body, "refreshToken"), "google_refresh", "google");
    if (!account) return context.Refuse(req, res, 401, "the refresh token is not valid");
    ServiceContext::Answer(res, GoogleUser(context, *account));
}

void GoogleRevoke(ServiceContext& context, const nlohmann::json& body, const HttpRequest& req,
                  HttpResponse& res) {
    std::optional<Account> account = context.Verify(Text(body, "token"), "google_refresh", "google");
    // Either kind may be used to revoke, so a token that fails as a refresh token is tried again
    // as an ID token before the request is refused.
    if (!account) account = context.Verify(Text(body, "token"), "google_id", "google");
    if (!account) return context.Refuse(req, res, 401, "the token is not valid");
    context.store.Revoke("google", account->userId);
    ServiceContext::Answer(res, nlohmann::json::object());
}

void GoogleVerify(ServiceContext& context, const nlohmann::json& body, const HttpRequest& req,
                  HttpResponse& res) {
    std::optional<Account> account = context.Verify(Text(body, "idToken"), "google_id", "google");
    if (!account) return context.Refuse(req, res, 401, "the ID token is not valid");
    ServiceContext::Answer(res, {{"userId", account->userId}});
}

// ---- Apple ----

nlohmann::json AppleCredential(ServiceContext& context, const Account& account) {
    return {{"user", account.userId},
            {"identityToken", context.Issue(account, "apple_identity", 10 * kMinute)},
            {"authorizationCode", context.Issue(account, "apple_code", 5 * kMinute)}};
}

void AppleAuthorize(ServiceContext& context, const nlohmann::json& body, const HttpRequest& req,
                    HttpResponse& res) {
    std::optional<Account> bound = SignInAccount(context, "apple", body, req, res);
    if (!bound) return;
    Account account = *bound;
    // Signing in again restores an account in any other state, such as one whose authorization was
    // revoked. This has to happen before the credential is issued.
    if (account.appleState != AppleState::Authorized) {
        context.store.SetAppleState(account.userId, AppleState::Authorized);
        // The copy from SignInAccount predates the state change, so the account is read back and
        // the tokens below are issued from what the store now holds.
        account = *context.store.Find("apple", account.userId);
    }
    nlohmann::json credential = AppleCredential(context, account);
    // Only the interactive route hands out this credential; AppleQuick accepts it but does not
    // renew it, so after 365 days an interactive sign-in is needed again.
    credential["deviceCredential"] = context.Issue(account, "apple_device", 365 * 24 * 60 * kMinute);
    ServiceContext::Answer(res, credential);
}

void AppleQuick(ServiceContext& context, const nlohmann::json& body, const HttpRequest& req,
                HttpResponse& res) {
    // The device credential stands in for the account name and secret, so this route skips
    // SignInAccount and cannot create an account.
    std::optional<Account> account = context.Verify(Text(body, "deviceCredential"), "apple_device", "apple");
    if (!account) return context.Refuse(req, res, 401, "no authorized credential on this device");
    ServiceContext::Answer(res, AppleCredential(context, *account));
}

void AppleCredentialState(ServiceContext& context, const nlohmann::json& body, const HttpRequest&,
                          HttpResponse& res) {
    // An unknown user is not refused: the answer is an ordinary one whose state is NotFound.
    std::optional<Account> account = context.store.Find("apple", Text(body, "user"));
    ServiceContext::Answer(res,
                           {{"state", AppleStateName(account ? account->appleState : AppleState::NotFound)}});
}

void AppleVerify(ServiceContext& context, const nlohmann::json& body, const HttpRequest& req,
                 HttpResponse& res) {
    // This route takes the five-minute authorization code; the identity token is another kind and
    // does not pass here.
    std::optional<Account> account = context.Verify(Text(body, "authorizationCode"), "apple_code", "apple");
    if (!account) return context.Refuse(req, res, 401, "the authorization code is not valid");
    ServiceContext::Answer(res, {{"user", account->userId}});
}

// ---- staff ----

void StaffVerify(ServiceContext& context, const nlohmann::json& body, const HttpRequest& req,
                 HttpResponse& res) {
    // The option is tested before the id is read, so a server without test accounts gives the same
    // 403 for every id.
    if (!context.options.testAccounts)
        return context.Refuse(req, res, 403, "test accounts are off on this server");
    const std::string id = Text(body, "id");
    // Both prefixes are 13 characters long, and rfind with position 0 matches only at the start.
    // The rest must be a valid account name: "pellucorian1.ab" leaves "ab" and passes, while the
    // bare prefix is refused.
    const bool known = (id.rfind("pellucorian1.", 0) == 0 || id.rfind("pellucorian2.", 0) == 0) &&
                       id.size() > 13 && IsAccountName(id.substr(13));
    if (!known) return context.Refuse(req, res, 401, "not a staff account id");
    ServiceContext::Answer(res, {{"valid", true}});
}

}  // namespace

// The staff route is registered here too, so it exists only where the Google routes do.
void RegisterGoogleSignIn(HttpRoutes& server, ServiceContext& context) {
    Route(server, context, "/google/signin", GoogleSignIn);
    Route(server, context, "/google/token", GoogleToken);
    Route(server, context, "/google/revoke", GoogleRevoke);
    Route(server, context, "/google/verify", GoogleVerify);
    Route(server, context, "/staff/verify", StaffVerify);
}

void RegisterAppleSignIn(HttpRoutes& server, ServiceContext& context) {
    Route(server, context, "/apple/authorize", AppleAuthorize);
    Route(server, context, "/apple/quick", AppleQuick);
    Route(server, context, "/apple/state", AppleCredentialState);
    Route(server, context, "/apple/verify", AppleVerify);
}

}  // namespace Platform::Server
