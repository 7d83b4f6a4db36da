/*
 * Turns backend operations into JSON POSTs and hands typed answers to callbacks. A public method
 * names its operation and builds the body, Call adds the session header, and RunCall awaits the
 * transport and sorts the outcome into the common answer fields. The method's handler then reads
 * its own members with Read, which can still turn a success into a failure. Starting a session
 * stores its token in a string shared with the calls in flight; ending the session or deleting the
 * player clears it. Initialize must succeed first, or calls are answered with not_initialized and
 * nothing is sent.
 */
#include "platform/GameBackend.h"

namespace Platform {

namespace {

using Engine::JsonValue;

// The holder is built on first use, so it does not depend on the order in which static objects are
// initialised.
std::unique_ptr<GameBackend>& CurrentSdk() {
    static std::unique_ptr<GameBackend> sdk;
    return sdk;
}

// A member read as the expected type; false (and the answer failed) when it is not.
template <class T>
bool Read(const JsonValue& body, const char* key, T& out, BackendAnswer& answer) {
    auto it = body.find(key);
    bool ok = it != body.end();
    if (ok) {
        // Types are not converted: a score sent as "12" or as 3.5 fails the integer test.
        if constexpr (std::is_same_v<T, std::string>)
            ok = it->is_string();
        else if constexpr (std::is_same_v<T, bool>)
            ok = it->is_boolean();
        else
            ok = it->is_number_integer();
    }
    if (ok) {
        out = it->get<T>();
        return true;
    }
    // The first fault wins: a later failed read leaves the error data as it is. The status code is
    // not touched, so an answer with a missing member fails while keeping its HTTP code.
    if (answer.success) {
        answer.success = false;
        answer.errorData =
            JsonValue{{"error", "malformed_answer"}, {"message", std::string("no valid '") + key + "'"}}
                .dump();
    }
    return false;
}

bool ReadEntry(const JsonValue& e, BackendScoreEntry& entry, BackendAnswer& answer) {
    // A lookup in an empty object cannot succeed, so an entry that is not an object takes the
    // normal failure path and is reported as "no valid 'rank'".
    if (!e.is_object()) return Read(JsonValue::object(), "rank", entry.rank, answer);
    return Read(e, "rank", entry.rank, answer) && Read(e, "memberId", entry.memberId, answer) &&
           Read(e, "score", entry.score, answer) && Read(e, "metadata", entry.metadata, answer) &&
           Read(e, "playerName", entry.playerName, answer);
}

// Handlers take the body by reference, so the null body of a failed call needs an object that
// outlives the call.
const JsonValue kNull;

}  // namespace

// Null until SetCurrent has installed an SDK; nothing is created by default.
GameBackend* GameBackend::Current() {
    return CurrentSdk().get();
}

// Destroys the SDK installed before, so a pointer taken from Current() must not be kept across
// this call.
void GameBackend::SetCurrent(std::unique_ptr<GameBackend> sdk) {
    CurrentSdk() = std::move(sdk);
}

GameBackendLocal::GameBackendLocal(std::string baseUrl, Transport transport)
    : baseUrl_(std::move(baseUrl)), transport_(std::move(transport)) {
    // With a default in place of an empty transport, Call can use transport_ without checking it.
    if (!transport_)
        transport_ = [](std::string url, JsonValue body,
                        std::vector<std::pair<std::string, std::string>> headers,
                        std::chrono::milliseconds timeout) {
            return PostJson(std::move(url), std::move(body), std::move(headers), timeout);
        };
}

// The game version is ignored. A later call with an empty key switches the backend off again.
bool GameBackendLocal::Initialize(const std::string& apiKey, const std::string&,
                                  const std::string& domainKey) {
    // The keys are build settings; the local backend only checks that they are there.
    initialized_ = !apiKey.empty() && !domainKey.empty();
    return initialized_;
}

// Runs the transport and hands the answer on; a detached task that ends with the callback.
static Engine::Task<> RunCall(GameBackendLocal::Transport transport, std::string url, JsonValue body,
                              std::vector<std::pair<std::string, std::string>> headers,
                              std::chrono::milliseconds timeout,
                              std::function<void(const JsonValue&, BackendAnswer)> handle) {
    // The task outlives the Call that started it, so its parameters are taken by value; references
    // would dangle at the first suspension.
    ServiceAnswer reply;
    try {
        reply = co_await transport(std::move(url), std::move(body), std::move(headers), timeout);
    } catch (const std::exception& e) {
        // A throwing transport must not end the task early, or the caller's callback would never
        // run.
        reply.error = e.what();
    }
    BackendAnswer answer;
    answer.statusCode = reply.status;
    answer.success = reply.ok();
    // Sorts the outcome into four cases: success gives "{}", no answer gives "transport" with the
    // error text, a refusal with an "error" member is passed on whole, and another refusal becomes
    // "malformed_answer". So a 500 with an HTML page ends in the last case, while
    // {"error":"name_taken"} reaches the caller unchanged.
    if (answer.success) {
        answer.errorData = "{}";
    } else if (!reply.answered) {
        answer.errorData = JsonValue{{"error", "transport"}, {"message", reply.error}}.dump();
    } else if (reply.body.is_object() && reply.body.contains("error")) {
        answer.errorData = reply.body.dump();
    } else {
        answer.errorData =
            JsonValue{{"error", "malformed_answer"}, {"message", "the answer is not a JSON object"}}.dump();
    }
    // Runs outside the try, so an exception from the callback is not mistaken for a transport
    // failure and the callback is not run twice.
    handle(answer.success ? reply.body : kNull, std::move(answer));
}

void GameBackendLocal::Call(std::string operation, JsonValue body,
                            std::function<void(const JsonValue&, BackendAnswer)> handle) {
    std::vector<std::pair<std::string, std::string>> headers;
    // The token is copied when the call starts: a session that starts or ends later does not
    // change the headers of a call already under way. Without a session the header is left out.
    if (!sessionToken_->empty()) headers.emplace_back("X-Session-Token", *sessionToken_);
    // This failure is answered at once, so the callback runs before Call returns, with status code
    // 0. Callers must not rely on code after the call running first.
    if (!initialized_) {
        BackendAnswer answer;
        answer.errorData =
            JsonValue{{"error", "not_initialized"}, {"message", "the SDK is not initialised"}}.dump();
        handle(kNull, std::move(answer));
        return;
    }
    RunCall(transport_, baseUrl_ + "backend/" + operation, std::move(body), std::move(headers), timeout_,
            std::move(handle))
        .Forget();
}

// Shared by the guest, Google, Apple and refresh calls, which differ in operation and body but
// expect the same answer members.
void GameBackendLocal::StartSession(std::string operation, JsonValue body, Done<BackendSessionAnswer> done) {
    // Holds the shared token string instead of this, which may be gone when the answer comes.
    Call(std::move(operation), std::move(body),
         [token = sessionToken_, done](const JsonValue& b, BackendAnswer common) {
             BackendSessionAnswer a;
             // Assigns just the base part, so the session members keep their defaults until they
             // are read.
             static_cast<BackendAnswer&>(a) = std::move(common);
             if (a.success) {
                 // The chain stops at the first bad member. Members read before it stay filled in,
                 // so a callback has to check success before using them.
                 std::int64_t playerId = 0;
                 (void)(Read(b, "sessionToken", a.sessionToken, a) &&
                        Read(b, "refreshToken", a.refreshToken, a) && Read(b, "playerId", playerId, a) &&
                        Read(b, "publicId", a.publicId, a) && Read(b, "seenBefore", a.seenBefore, a) &&
                        Read(b, "createdAt", a.createdAtMillis, a));
                 a.playerId = static_cast<std::int32_t>(playerId);
             }
             // Stored after all members have proved valid, so a failed start keeps the previous
             // token, and before done, so a call made from the callback already sends the new one.
             if (a.success) *token = a.sessionToken;
             done(std::move(a));
         });
}

void GameBackendLocal::StartGuestSession(const std::string& identifier, Done<BackendSessionAnswer> done) {
    StartSession("session/guest", {{"identifier", identifier}}, std::move(done));
}
void GameBackendLocal::StartGoogleSession(const std::string& idToken, Done<BackendSessionAnswer> done) {
    StartSession("session/google", {{"idToken", idToken}}, std::move(done));
}
void GameBackendLocal::StartAppleSession(const std::string& code, Done<BackendSessionAnswer> done) {
    StartSession("session/apple", {{"authorizationCode", code}}, std::move(done));
}
// Both refreshes use one operation; the "service" member tells the backend which provider issued
// the refresh token.
void GameBackendLocal::RefreshGoogleSession(const std::string& refreshToken,
                                            Done<BackendSessionAnswer> done) {
    StartSession("session/refresh", {{"service", "google"}, {"refreshToken", refreshToken}}, std::move(done));
}
void GameBackendLocal::RefreshAppleSession(const std::string& refreshToken, Done<BackendSessionAnswer> done) {
    StartSession("session/refresh", {{"service", "apple"}, {"refreshToken", refreshToken}}, std::move(done));
}

void GameBackendLocal::EndSession(Done<BackendAnswer> done) {
    Call("session/end", JsonValue::object(),
         [token = sessionToken_, done](const JsonValue&, BackendAnswer a) {
             // A failed end keeps the token, so later calls still belong to the session and the
             // end can be tried again.
             if (a.success) token->clear();
             done(std::move(a));
         });
}

void GameBackendLocal::GetPlayerName(Done<BackendNameAnswer> done) {
    Call("player/name", JsonValue::object(), [done](const JsonValue& b, BackendAnswer common) {
        BackendNameAnswer a;
        static_cast<BackendAnswer&>(a) = std::move(common);
        // The result of Read needs no check here: a failed read has already marked the answer as
        // failed.
        if (a.success) Read(b, "name", a.name, a);
        done(std::move(a));
    });
}

void GameBackendLocal::SetPlayerName(const std::string& name, Done<BackendNameAnswer> done) {
    Call("player/set-name", {{"name", name}}, [done](const JsonValue& b, BackendAnswer common) {
        BackendNameAnswer a;
        static_cast<BackendAnswer&>(a) = std::move(common);
        if (a.success) Read(b, "name", a.name, a);
        done(std::move(a));
    });
}

void GameBackendLocal::DeletePlayer(Done<BackendAnswer> done) {
    Call("player/delete", JsonValue::object(),
         [token = sessionToken_, done](const JsonValue&, BackendAnswer a) {
             // The session goes with its player; clearing before done means a call made from the
             // callback carries no old token.
             if (a.success) token->clear();
             done(std::move(a));
         });
}

// Common end of upload and update, which both answer with the file's id; on failure fileId stays
// 0.
static void FileAnswer(const JsonValue& b, BackendAnswer common,
                       const GameBackend::Done<BackendFileAnswer>& done) {
    BackendFileAnswer a;
    static_cast<BackendAnswer&>(a) = std::move(common);
    std::int64_t id = 0;
    if (a.success) Read(b, "id", id, a);
    a.fileId = static_cast<std::int32_t>(id);
    done(std::move(a));
}

void GameBackendLocal::UploadPlayerFile(const std::string& content, const std::string& fileName,
                                        const std::string& purpose, Done<BackendFileAnswer> done) {
    Call("files/upload", {{"content", content}, {"name", fileName}, {"purpose", purpose}},
         [done](const JsonValue& b, BackendAnswer a) { FileAnswer(b, std::move(a), done); });
}

void GameBackendLocal::UpdatePlayerFile(std::int32_t fileId, const std::string& content,
                                        Done<BackendFileAnswer> done) {
    Call("files/update", {{"id", fileId}, {"content", content}},
         [done](const JsonValue& b, BackendAnswer a) { FileAnswer(b, std::move(a), done); });
}

void GameBackendLocal::ListPlayerFiles(Done<BackendFileListAnswer> done) {
    Call("files/list", JsonValue::object(), [done](const JsonValue& b, BackendAnswer common) {
        BackendFileListAnswer a;
        static_cast<BackendAnswer&>(a) = std::move(common);
        if (a.success) {
            auto it = b.find("files");
            if (it == b.end() || !it->is_array()) {
                // Gives Read a target of some type; the lookup in an empty object then fails and
                // records "no valid 'files'".
                JsonValue none = JsonValue::array();
                Read(JsonValue::object(), "files", none, a);
            } else {
                for (const JsonValue& f : *it) {
                    BackendFileInfo info;
                    std::int64_t id = 0;
                    if (!f.is_object() || !Read(f, "id", id, a) || !Read(f, "name", info.name, a) ||
                        !Read(f, "purpose", info.purpose, a)) {
                        // An element that is not an object stops the condition before a Read has
                        // run, so the failure is recorded here. If a Read failed instead, its own
                        // message stays.
                        if (a.success) Read(JsonValue::object(), "id", id, a);
                        break;
                    }
                    info.id = static_cast<std::int32_t>(id);
                    a.files.push_back(std::move(info));
                }
            }
            // The list is all or nothing: if the third of three files is malformed, the two
            // already added are dropped too.
            if (!a.success) a.files.clear();
        }
        done(std::move(a));
    });
}

void GameBackendLocal::GetPlayerFile(std::int32_t fileId, Done<BackendFileContentAnswer> done) {
    Call("files/get", {{"id", fileId}}, [done](const JsonValue& b, BackendAnswer common) {
        BackendFileContentAnswer a;
        static_cast<BackendAnswer&>(a) = std::move(common);
        if (a.success) Read(b, "content", a.content, a);
        done(std::move(a));
    });
}

void GameBackendLocal::SubmitScore(const std::string& memberId, std::int64_t score,
                                   const std::string& boardId, const std::string& metadata,
                                   Done<BackendAnswer> done) {
    // The answer's body is not read, so the outcome rests on the common fields alone.
    Call("scores/submit",
         {{"memberId", memberId}, {"score", score}, {"board", boardId}, {"metadata", metadata}},
         [done](const JsonValue&, BackendAnswer a) { done(std::move(a)); });
}

void GameBackendLocal::GetScoreList(const std::string& boardId, int count, int startIndex,
                                    Done<BackendScoreListAnswer> done) {
    // Count and start are sent as given, without a range check on this side.
    Call("scores/list", {{"board", boardId}, {"count", count}, {"start", startIndex}},
         [done](const JsonValue& b, BackendAnswer common) {
             BackendScoreListAnswer a;
             static_cast<BackendAnswer&>(a) = std::move(common);
             if (a.success) {
                 auto it = b.find("entries");
                 if (it == b.end() || !it->is_array()) {
                     std::int64_t none = 0;
                     Read(JsonValue::object(), "entries", none, a);
                 } else {
                     for (const JsonValue& e : *it) {
                         BackendScoreEntry entry;
                         // ReadEntry has already recorded the fault when it returns false, so
                         // leaving the loop is enough.
                         if (!ReadEntry(e, entry, a)) break;
                         a.entries.push_back(std::move(entry));
                     }
                 }
                 // As with the file list, one malformed entry empties the whole result.
                 if (!a.success) a.entries.clear();
             }
             done(std::move(a));
         });
}

void GameBackendLocal::GetMemberRank(const std::string& boardId, const std::string& memberId,
                                     Done<BackendRankAnswer> done) {
    Call("scores/rank", {{"board", boardId}, {"memberId", memberId}},
         [done](const JsonValue& b, BackendAnswer common) {
             BackendRankAnswer a;
             static_cast<BackendAnswer&>(a) = std::move(common);
             if (a.success) {
                 auto it = b.find("entry");
                 // A missing "entry" becomes a null value, which ReadEntry refuses as a
                 // non-object; the error then names 'rank', not 'entry'.
                 ReadEntry(it == b.end() ? JsonValue() : *it, a.entry, a);
             }
             done(std::move(a));
         });
}

}  // namespace Platform
