// The game backend: POST <base>backend/<operation> with a JSON object; every operation but the
// session starts names its session in the header "X-Session-Token". Answers are JSON objects; a
// refusal has a 4xx status and {"error": code, "message": text} and changes nothing. Its data lives
// in "backend.sqlite" of the data folder, opened on the first request.
#include <algorithm>

#include "server/BackendDatabase.h"
#include "server/ServiceContext.h"

namespace Platform::Server {

namespace {

using nlohmann::json;

// Counts the raw JSON text, so it sits 64 KiB above the 256 KiB file limit to leave room for the
// other fields and for escapes in the content.
constexpr std::size_t kMaxBodyBytes = 320 * 1024;
// In bytes, not characters; shared by file names, file purposes and board ids.
constexpr std::size_t kMaxNameBytes = 64;

// Thrown by Refuse from any depth of a request and turned into the error answer in Handle, so
// helpers need no error return.
struct Refusal {
    int status;
    std::string code, message;
};

// The name rules of the game: 4 to 16 letters, digits, '_' or '-'.
bool IsValidName(const std::string& name) {
    // Bytes equal characters for every name that passes, because the check below lets only ASCII
    // through.
    if (name.size() < BackendLimits::kMinNameLength || name.size() > BackendLimits::kMaxNameLength)
        return false;
    // Explicit ranges keep the result independent of the locale. A letter such as 'é' arrives as
    // two UTF-8 bytes, both outside the ranges, and is refused.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-';
    });
}

// The one answer for all session starts and for a refresh. For guests and staff no refresh token
// is asked for, so that field is an empty text.
json PlayerJson(const BackendSession& s) {
    return {{"sessionToken", s.sessionToken}, {"refreshToken", s.refreshToken},
            {"playerId", s.player.id},        {"publicId", s.player.publicId},
            {"seenBefore", s.seenBefore},     {"createdAt", s.player.createdMillis},
            {"playerName", s.player.name}};
}

// The member id goes out as text, the form in which "scores/submit" and "scores/rank" take it
// back.
json ScoreJson(const BackendScore& s) {
    return {{"rank", s.rank},
            {"memberId", std::to_string(s.playerId)},
            {"score", s.score},
            {"metadata", s.metadata},
            {"playerName", s.playerName}};
}

// One instance serves all requests, possibly several at once. Its only changing state is the
// database pointer; the player and the time are worked out anew for each request, so nothing of
// one caller carries over to the next.
class Backend {
public:
    explicit Backend(ServiceContext& context) : context_(context) {}

    // Only a Refusal is caught here. Any other exception passes to the caller, which has to answer
    // it.
    void Handle(const std::string& op, const HttpRequest& req, HttpResponse& res) {
        try {
            // The answer is complete before res is touched, so a refusal leaves no half-written
            // one behind.
            json answer = Dispatch(op, req);
            ServiceContext::Answer(res, answer);
        } catch (const Refusal& r) {
            res.status = r.status;
            ServiceContext::Answer(res, {{"error", r.code}, {"message", r.message}});
            // The log line names the path and the reason but not the body or the session header,
            // which carry credentials.
            context_.Log("Refused POST " + req.path + ": " + r.code + " (" + r.message + ")");
        }
    }

private:
    // Being noreturn, it lets callers use a checked value right after the check and lets Dispatch
    // end without a return.
    [[noreturn]] static void Refuse(int status, std::string code, std::string message) {
        throw Refusal{status, std::move(code), std::move(message)};
    }

    // Opens the database on first use. The lock is held through the opening, so two first requests
    // cannot both create it. The returned reference outlives the lock because db_, once set, is
    // not replaced while the Backend lives.
    BackendDatabase& Db() {
        std::lock_guard lock(openMutex_);
        if (!db_) {
            auto db = std::make_unique<BackendDatabase>(context_.options.dataFolder / "backend.sqlite");
            std::string error;
            // db_ is set only after a successful open. A failure leaves it null, and the next
            // request tries again instead of meeting a half-open database.
            if (!db->Open(&error))
                Refuse(503, "unavailable", "the backend's database cannot be opened: " + error);
            db_ = std::move(db);
        }
        return *db_;
    }

    // A field that is null counts as missing. An optional one then gives "", the same as an empty
    // text, while a required one may still be sent as "", so callers that need content check for
    // that themselves.
    static std::string Text(const json& body, const char* key, bool required = true) {
        auto it = body.find(key);
        if (it == body.end() || it->is_null()) {
            if (required) Refuse(400, "missing_field", std::string("'") + key + "' is required");
            return {};
        }
        // Applies to optional fields too: a number is refused, not converted.
        if (!it->is_string()) Refuse(400, "bad_field", std::string("'") + key + "' must be a text");
        return it->get<std::string>();
    }
    // Both bounds are inclusive, and max must not be negative because it is compared as unsigned.
    // A missing field, 2.0 and "2" are all refused as not being whole numbers.
    static std::int64_t Int(const json& body, const char* key, std::int64_t min, std::int64_t max) {
        auto it = body.find(key);
        if (it == body.end() || !it->is_number_integer())
            Refuse(400, "bad_field", std::string("'") + key + "' must be a whole number");
        // Past the signed range an unsigned number would wrap to a negative one.
        if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(max))
            Refuse(400, "bad_field", std::string("'") + key + "' is out of range");
        // An unsigned value is at most max by now, so this conversion is exact; negative numbers
        // are left for the min check.
        const std::int64_t v = it->get<std::int64_t>();
        if (v < min || v > max) Refuse(400, "bad_field", std::string("'") + key + "' is out of range");
        return v;
    }

    // Gives the player behind the session header or refuses with 401; the two codes tell a client
    // that sent no token from one that must start a new session.
    BackendPlayer SessionPlayer(const HttpRequest& req) {
        const std::string token = req.Header("X-Session-Token");
        if (token.empty()) Refuse(401, "no_session", "the session token is missing");
        std::optional<BackendPlayer> player = Db().SessionPlayer(token, context_.NowMillis());
        if (!player) Refuse(401, "session_expired", "the session is unknown or has expired");
        return *player;
    }

    // The service name becomes part of the identity, as in "google:123", so equal user ids at two
    // services stay two players. These sessions come with a refresh token.
    json StartWithVerified(const std::string& token, const char* kind, const char* service) {
        std::optional<Account> account = context_.Verify(token, kind, service);
        if (!account)
            Refuse(401, "invalid_credentials", std::string("the ") + service + " token is not valid");
        return PlayerJson(
            Db().StartSession(std::string(service) + ":" + account->userId, true, context_.NowMillis()));
    }

    // The order matters: size, then JSON, then the operations that need no session, then the
    // session check, then the rest. An operation that acts for a player belongs below the
    // SessionPlayer call.
    json Dispatch(const std::string& op, const HttpRequest& req) {
        if (req.body.size() > kMaxBodyBytes) Refuse(413, "too_large", "the request is too large");
        // With exceptions off, bad JSON gives a discarded value, which is not an object, so it
        // gets the same 400 as an array or a number. An empty body fails as well: operations
        // without fields still need "{}".
        json body = json::parse(req.body, nullptr, false);
        if (!body.is_object()) Refuse(400, "malformed", "the body is not a JSON object");
        const std::int64_t now = context_.NowMillis();

        // No refresh token is issued: sending the same identifier again gives the same hash, hence
        // the same identity and player.
        if (op == "session/guest") {
            const std::string id = Text(body, "identifier");
            if (id.empty() || id.size() > 128)
                Refuse(400, "bad_field", "the identifier must be 1 to 128 bytes");
            // rfind from position 0 can match only at the very start, so a prefix further inside
            // the identifier does not count.
            const bool staff = id.rfind("pellucorian1.", 0) == 0 || id.rfind("pellucorian2.", 0) == 0;
            if (staff && !context_.options.testAccounts)
                Refuse(403, "test_accounts_off", "staff accounts are off on this server");
            // A guest's or staff member's identifier is its only credential: only its hash is kept.
            return PlayerJson(
                Db().StartSession((staff ? "staff:" : "guest:") + BackendDatabase::Hash(id), false, now));
        }
        if (op == "session/google") return StartWithVerified(Text(body, "idToken"), "google_id", "google");
        if (op == "session/apple")
            return StartWithVerified(Text(body, "authorizationCode"), "apple_code", "apple");
        // Stands before the session check because the client's session may already have expired.
        // The token sent is used up, so the client must keep the new one from the answer.
        if (op == "session/refresh") {
            const std::string service = Text(body, "service");
            if (service != "google" && service != "apple") Refuse(400, "bad_field", "unknown service");
            std::optional<BackendSession> s = Db().Refresh(Text(body, "refreshToken"), service, now);
            if (!s) Refuse(401, "invalid_refresh_token", "the refresh token is unknown, used or expired");
            return PlayerJson(*s);
        }

        // From here on, player is the session's owner, and the changes below are made under its
        // id, not under one from the body.
        const BackendPlayer player = SessionPlayer(req);
        // The token is read from the header again because BackendPlayer does not carry it.
        if (op == "session/end") {
            Db().EndSession(req.Header("X-Session-Token"));
            return json::object();
        }
        if (op == "player/name") return {{"name", player.name}};
        if (op == "player/set-name") {
            const std::string name = Text(body, "name");
            if (!IsValidName(name)) Refuse(400, "invalid_name", "the name breaks the name rules");
            // Asked only after the rules pass, so 409 means a valid name that another player
            // holds.
            if (!Db().SetName(player.id, name)) Refuse(409, "name_taken", "another player has this name");
            return {{"name", name}};
        }
        if (op == "player/delete") {
            // The player's sessions go too, so the token used here gets 401 on the next request.
            Db().DeletePlayer(player.id);
            return json::object();
        }
        if (op == "files/list") {
            // Starts as an array so that a player without files gets [] and not null.
            json files = json::array();
            for (const BackendFile& f : Db().ListFiles(player.id))
                files.push_back({{"id", f.id}, {"name", f.name}, {"purpose", f.purpose}});
            return {{"files", files}};
        }
        if (op == "files/get") {
            // The lookup takes the player's id as well, so another player's file id gets the same
            // 404 as one that does not exist.
            std::optional<std::string> content = Db().FileContent(player.id, Int(body, "id", 1, INT32_MAX));
            if (!content) Refuse(404, "no_such_file", "the player has no such file");
            return {{"content", *content}};
        }
        if (op == "files/upload" || op == "files/update") {
            const std::string content = Text(body, "content");
            // Measured after JSON decoding, so escapes do not count here, though they do count
            // towards the body limit.
            if (content.size() > BackendLimits::kMaxFileBytes)
                Refuse(413, "file_too_large", "the file is too large");
            if (op == "files/update") {
                const std::int64_t id = Int(body, "id", 1, INT32_MAX);
                if (!Db().UpdateFile(player.id, id, content, now))
                    Refuse(404, "no_such_file", "the player has no such file");
                return {{"id", id}};
            }
            const std::string name = Text(body, "name"), purpose = Text(body, "purpose");
            // The purpose may be empty but must be present; the name must have at least one byte.
            if (name.empty() || name.size() > kMaxNameBytes || purpose.size() > kMaxNameBytes)
                Refuse(400, "bad_field", "the file name or purpose is empty or too long");
            return {{"id", Db().AddFile(player.id, name, purpose, content, now)}};
        }
        if (op == "scores/submit" || op == "scores/list" || op == "scores/rank") {
            const std::string board = Text(body, "board");
            if (board.empty() || board.size() > kMaxNameBytes)
                Refuse(400, "bad_field", "the board id is empty or too long");
            if (op == "scores/submit") {
                const std::string member = Text(body, "memberId", false);
                // Compared as text: for player 42, "42" or no member at all passes, while "042" is
                // refused.
                if (!member.empty() && member != std::to_string(player.id))
                    Refuse(403, "other_member", "scores are submitted for the session's player only");
                const std::string metadata = Text(body, "metadata", false);
                if (metadata.size() > 1024) Refuse(400, "bad_field", "the metadata is too long");
                // Int runs before SubmitScore is entered, so a bad score is refused with nothing
                // stored.
                Db().SubmitScore(board, player.id, Int(body, "score", 0, INT32_MAX), metadata, now);
                return json::object();
            }
            if (op == "scores/list") {
                // The upper bound of 1000 makes the cast to int lossless.
                const int count = static_cast<int>(Int(body, "count", 1, 1000));
                json entries = json::array();
                for (const BackendScore& s : Db().Page(board, count, Int(body, "start", 0, INT32_MAX)))
                    entries.push_back(ScoreJson(s));
                return {{"entries", entries}};
            }
            // Unlike in a submit, the member may be any player, since this only reads.
            const std::string member = Text(body, "memberId");
            char* end = nullptr;
            // strtoll stops at the first character that is no digit: "12x" leaves end at 'x' and
            // is refused. An empty text would leave end at the terminator, hence its own check.
            const long long id = std::strtoll(member.c_str(), &end, 10);
            if (member.empty() || *end != '\0') Refuse(400, "bad_field", "the member id must be a player id");
            std::optional<BackendScore> entry = Db().Entry(board, id);
            if (!entry) Refuse(404, "no_entry", "the member has no score on this board");
            return {{"entry", ScoreJson(*entry)}};
        }
        // Reached only with a valid session; without one, an unknown operation already got 401.
        Refuse(404, "unknown_operation", "no such operation");
    }

    ServiceContext& context_;
    // Guards the opening of db_ only; calls on the open database run outside it.
    std::mutex openMutex_;
    std::unique_ptr<BackendDatabase> db_;
};

}  // namespace

void RegisterGameBackend(HttpRoutes& server, ServiceContext& context) {
    // Shared because HttpHandler is a std::function, which needs a copyable callable. The route
    // keeps the backend alive, but the context is held by reference and must outlive the routes.
    auto backend = std::make_shared<Backend>(context);
    server.PostUnder("/backend/", [backend](const HttpRequest& req, HttpResponse& res) {
        // For "/backend/files/list", matches[1] is "files/list", the operation name.
        backend->Handle(req.matches[1], req, res);
    });
}

}  // namespace Platform::Server
