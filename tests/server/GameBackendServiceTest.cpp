// The game backend of the local services over loopback HTTP: the request checks as a table, the
// boards' ranks and pages, refresh-token rotation, deletion and a database killed mid-write.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <nlohmann/json.hpp>

#include "server/BackendDatabase.h"
#include "server/LocalServices.h"
#include "support/TempFolder.h"

using nlohmann::json;
using namespace Platform::Server;

namespace {

// Runs the real service on a temporary folder and talks to it through a blocking HTTP client, so a
// test sees just what a remote caller would. Construction starts the service before the client is
// built, because the client needs the port it listens on. Each instance has its own folder and
// clock, and therefore starts with no players.
struct Server {
    explicit Server(bool testAccounts = true) {
        LocalServicesOptions o;
        o.dataFolder = folder.Path() / "server";
        o.testAccounts = testAccounts;
        // The service takes its time from this lambda, so a test ages sessions by adding to `now`
        // instead of sleeping. It captures `this`, so a Server must stay where it was constructed.
        o.nowMillis = [this] { return now.load(); };
        o.log = [](const std::string&) {};
        services = std::make_unique<LocalServices>(o);
        EXPECT_TRUE(services->Start());
        client = std::make_unique<httplib::Client>("127.0.0.1", services->port());
    }
    // Status and body of POST backend/<op>.
    std::pair<int, json> Post(const std::string& op, const std::string& body,
                              const std::string& session = "") {
        // An empty session leaves the header out altogether, which is how the "no session" row
        // differs from the one with an unknown token.
        httplib::Headers headers;
        if (!session.empty()) headers.emplace("X-Session-Token", session);
        auto res = client->Post("/backend/" + op, headers, body, "application/json");
        // Status 0 marks a request that got no HTTP answer, so it can't be mistaken for a refusal
        // by the service.
        if (!res) return {0, json()};
        // With exceptions off, an unparsable body becomes a discarded value, for which is_object()
        // is false; the caller's checks then fail instead of the parse throwing.
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    // Convenience for well-formed bodies. The string overload stays separate so that a test can
    // also send text that is not JSON.
    std::pair<int, json> Post(const std::string& op, const json& body, const std::string& session = "") {
        return Post(op, body.dump(), session);
    }
    // Drops the status: after a failed sign-in, reading `sessionToken` as a string throws in the
    // calling test.
    json Guest(const std::string& id) { return Post("session/guest", json{{"identifier", id}}).second; }

    // Declaration order matters here: members are destroyed in reverse, so the client goes first,
    // then the service, and only then the clock it reads and the folder it writes to.
    TestSupport::TempFolder folder{"qv-backend-service"};
    // Milliseconds. Atomic because the service answers on another thread while the test blocks in
    // Post, and the test changes the value between requests.
    std::atomic<std::int64_t> now{1767225600000};
    std::unique_ptr<LocalServices> services;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace

// Every refused request answers a status with error data and changes nothing.
TEST(GameBackendService, RefusesBadRequestsWithoutChangingAnything) {
    Server s;
    const std::string mine = s.Guest("alice")["sessionToken"];
    const std::string other = s.Guest("bob")["sessionToken"];
    // These names are the state that the later refusals must leave alone, and "Bobby" is also what
    // the "BOBBY" row collides with.
    ASSERT_EQ(s.Post("player/set-name", json{{"name", "Alice"}}, mine).first, 200);
    ASSERT_EQ(s.Post("player/set-name", json{{"name", "Bobby"}}, other).first, 200);
    auto [uploadStatus, upload] =
        s.Post("files/upload",
               json{{"name", "ProfileData.json"}, {"purpose", "ProfileData"}, {"content", "{}"}}, mine);
    ASSERT_EQ(uploadStatus, 200);
    const std::int64_t myFile = upload["id"];
    const std::string expired = s.Guest("carol")["sessionToken"];
    // Past the lifetime of every session so far; alice and bob start new ones, carol's stays expired.
    s.now += BackendDatabase::kSessionMillis + 1;
    // Signing in again finds the same player, so `myFile` still belongs to the holder of `me`,
    // while `bob` is a valid session of somebody else.
    const std::string me = s.Guest("alice")["sessionToken"];
    const std::string bob = s.Guest("bob")["sessionToken"];

    struct Case {
        const char* what;
        std::string op, body, session;
        int status;
        const char* error;
    };
    // One byte over the limit, the smallest content that has to be refused.
    const std::string big(BackendLimits::kMaxFileBytes + 1, 'x');
    // Bodies are raw text so that a row can hold broken JSON or a number too large for a signed
    // 64-bit integer. A file of another player answers 404 like one that doesn't exist, so the
    // answer doesn't reveal that the id is in use.
    const Case cases[] = {
        {"no session", "files/list", "{}", "", 401, "no_session"},
        {"unknown session", "files/list", "{}", "qvs.nope", 401, "session_expired"},
        {"expired session", "player/set-name", R"({"name":"Carol"})", expired, 401, "session_expired"},
        {"another player's file", "files/update", json{{"id", myFile}, {"content", "stolen"}}.dump(), bob,
         404, "no_such_file"},
        {"reading another player's file", "files/get", json{{"id", myFile}}.dump(), bob, 404, "no_such_file"},
        {"oversized file", "files/update", json{{"id", myFile}, {"content", big}}.dump(), me, 413,
         "file_too_large"},
        {"name too short", "player/set-name", R"({"name":"Al"})", me, 400, "invalid_name"},
        {"name with a blank", "player/set-name", R"({"name":"Al ice"})", me, 400, "invalid_name"},
        {"name taken, other case", "player/set-name", R"({"name":"BOBBY"})", me, 409, "name_taken"},
        {"malformed JSON", "player/set-name", R"({"name":)", me, 400, "malformed"},
        {"not an object", "scores/submit", "[1,2]", me, 400, "malformed"},
        {"score not a number", "scores/submit", R"({"board":"t","score":"fast"})", me, 400, "bad_field"},
        {"score past 64 bits, would wrap to -1", "scores/submit",
         R"({"board":"t","score":18446744073709551615})", me, 400, "bad_field"},
        {"negative race time", "scores/submit", R"({"board":"t","score":-5})", me, 400, "bad_field"},
        {"score for another member", "scores/submit", R"({"board":"t","score":5,"memberId":"999"})", me, 403,
         "other_member"},
        {"page count out of range", "scores/list", R"({"board":"t","count":0,"start":0})", me, 400,
         "bad_field"},
        {"missing identifier", "session/guest", "{}", "", 400, "missing_field"},
        {"forged Google token", "session/google", R"({"idToken":"qv1.abc.def"})", "", 401,
         "invalid_credentials"},
        {"unknown refresh token", "session/refresh", R"({"service":"google","refreshToken":"qvr.x"})", "",
         401, "invalid_refresh_token"},
        {"unknown operation", "files/rename", "{}", me, 404, "unknown_operation"},
    };
    for (const Case& c : cases) {
        auto [status, body] = s.Post(c.op, c.body, c.session);
        EXPECT_EQ(status, c.status) << c.what;
        // Must stop the test here, since value() throws on anything but an object. The other
        // checks only record a failure, so the remaining rows still run.
        ASSERT_TRUE(body.is_object()) << c.what;
        EXPECT_EQ(body.value("error", ""), c.error) << c.what;
        EXPECT_TRUE(body.contains("message")) << c.what;
    }
    // Nothing changed: the file, both names, no scores.
    EXPECT_EQ(s.Post("files/get", json{{"id", myFile}}, me).second["content"], "{}");
    EXPECT_EQ(s.Post("player/name", json::object(), me).second["name"], "Alice");
    EXPECT_EQ(s.Post("player/name", json::object(), bob).second["name"], "Bobby");
    // The refused scores that name a board all name "t", so one accepted by mistake would show up
    // here.
    EXPECT_TRUE(s.Post("scores/list", json{{"board", "t"}, {"count", 10}, {"start", 0}}, me)
                    .second["entries"]
                    .empty());
}

// Sends the same identifier to two services that differ only in `testAccounts`, so the option
// alone must account for 403 against 200.
TEST(GameBackendService, StaffIdentitiesNeedTestAccounts) {
    Server off(false);
    EXPECT_EQ(off.Post("session/guest", json{{"identifier", "pellucorian1.alice"}}).first, 403);
    Server on(true);
    EXPECT_EQ(on.Post("session/guest", json{{"identifier", "pellucorian1.alice"}}).first, 200);
}

// The same identity is the same player; a deleted player's identity starts a new one.
TEST(GameBackendService, PlayersAreFoundByIdentityAndDeletionStartsAfresh) {
    Server s;
    json first = s.Guest("dora");
    EXPECT_FALSE(first["seenBefore"]);
    json second = s.Guest("dora");
    EXPECT_TRUE(second["seenBefore"]);
    EXPECT_EQ(first["playerId"], second["playerId"]);
    EXPECT_EQ(first["publicId"], second["publicId"]);
    const std::string token = second["sessionToken"];
    // Gives the player a board entry, so that the empty page at the end proves deletion removed
    // it.
    ASSERT_EQ(s.Post("scores/submit", json{{"board", "trophies_world"}, {"score", 7}}, token).first, 200);
    ASSERT_EQ(s.Post("player/delete", json::object(), token).first, 200);
    EXPECT_EQ(s.Post("files/list", json::object(), token).first, 401);  // the session ended with the player
    json again = s.Guest("dora");
    EXPECT_FALSE(again["seenBefore"]);
    EXPECT_NE(again["playerId"], first["playerId"]);
    // Needs the new session, because the old token no longer works after the deletion.
    auto page = s.Post("scores/list", json{{"board", "trophies_world"}, {"count", 10}, {"start", 0}},
                       std::string(again["sessionToken"]));
    EXPECT_TRUE(page.second["entries"].empty());
}

// Track boards keep the best (lowest) time; trophies keep the latest count and rank the highest first.
TEST(GameBackendService, BoardsRankBestTimesAndLatestTrophies) {
    Server s;
    std::vector<std::string> tokens;
    std::vector<std::string> ids;
    for (const char* name : {"ann", "ben", "cid"}) {
        json p = s.Guest(name);
        tokens.push_back(p["sessionToken"]);
        // Sign-in returns the player id as a number, but the boards name members by string, so it
        // is converted once here.
        ids.push_back(std::to_string(p["playerId"].get<std::int64_t>()));
    }
    // A failed ASSERT inside the lambda leaves only the lambda; the test itself carries on.
    auto submit = [&](int who, const char* board, int score) {
        ASSERT_EQ(s.Post("scores/submit", json{{"board", board}, {"score", score}}, tokens[who]).first, 200);
    };
    submit(0, "track", 70'000'000);
    submit(0, "track", 90'000'000);  // slower: kept out
    submit(1, "track", 60'000'000);
    submit(2, "track", 80'000'000);
    submit(0, "trophies_world", 50);
    submit(0, "trophies_world", 40);  // the latest count stands
    submit(1, "trophies_world", 45);

    // `start` counts from zero: the track order is ben 60M, ann 70M, cid 80M, so start 1 skips ben
    // and the page holds ann and cid. Ranks count from the top of the board, not of the page,
    // hence 2 for the first entry.
    auto page = s.Post("scores/list", json{{"board", "track"}, {"count", 2}, {"start", 1}}, tokens[0]).second;
    ASSERT_EQ(page["entries"].size(), 2u);
    EXPECT_EQ(page["entries"][0]["rank"], 2);
    EXPECT_EQ(page["entries"][0]["score"], 70'000'000);
    EXPECT_EQ(page["entries"][1]["memberId"], ids[2]);
    // Ben's 45 beats ann's latest 40. Had her earlier 50 been kept, she would rank first.
    auto own =
        s.Post("scores/rank", json{{"board", "trophies_world"}, {"memberId", ids[0]}}, tokens[0]).second;
    EXPECT_EQ(own["entry"]["score"], 40);
    EXPECT_EQ(own["entry"]["rank"], 2);
    // A valid request for a member without a score on the board is answered with 404.
    EXPECT_EQ(s.Post("scores/rank", json{{"board", "track"}, {"memberId", "12345"}}, tokens[0]).first, 404);
}

// A process killed while it writes leaves a database that opens with the last committed state.
TEST(GameBackendService, AKilledWriterLeavesTheLastCommittedState) {
    TestSupport::TempFolder folder{"qv-backend-kill"};
    const auto file = folder.Path() / "backend.sqlite";
    const std::string progress = (folder.Path() / "committed").string();
    // Forks before the parent opens the database, so no SQLite connection is carried across the
    // fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        BackendDatabase db(file);
        // _exit ends the child without running the test framework's exit handlers. No progress
        // note is then written, so the parent fails at its `committed` check.
        if (!db.Open(nullptr)) _exit(2);
        const BackendSession s = db.StartSession("guest:writer", false, 1);
        const std::int64_t id = db.AddFile(s.player.id, "ProfileData.json", "ProfileData", "0", 1);
        // Never ends by itself, which keeps the child from running on into the parent's half of
        // the test.
        for (int i = 1;; ++i) {
            // The number leads and 4000 blanks follow, so stoi can read the number back and the
            // total length shows whether the content is whole.
            db.UpdateFile(s.player.id, id, std::to_string(i) + std::string(4000, ' '), i);
            // Noted after the commit, through a rename so that the note itself is never half written.
            std::ofstream(progress + ".tmp", std::ios::trunc) << i;
            // The temporary stream above is closed at the end of its statement, so the text is
            // written out before the rename puts it in place.
            std::filesystem::rename(progress + ".tmp", progress);
        }
    }
    // Waits up to 200 × 5 ms, one second, for the first noted commit; the 50 ms after that let the
    // writer get into the middle of its loop.
    for (int i = 0; i < 200 && !std::filesystem::exists(progress); ++i) usleep(5000);
    usleep(50'000);
    // SIGKILL can't be caught, so the child gets no chance to close the database or finish a
    // write.
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that neither the note nor the database changes
    // while they are read below.
    waitpid(child, &status, 0);
    // Stays 0 if the note doesn't exist, which the assertion below turns into a failure.
    int committed = 0;
    std::ifstream(progress) >> committed;
    ASSERT_GT(committed, 0);

    BackendDatabase db(file);
    ASSERT_TRUE(db.Open(nullptr));
    // The same identity as in the child, so `seenBefore` shows that the player survived the kill
    // too.
    const BackendSession s = db.StartSession("guest:writer", false, 2);
    EXPECT_TRUE(s.seenBefore);
    const std::vector<BackendFile> files = db.ListFiles(s.player.id);
    ASSERT_EQ(files.size(), 1u);
    const std::string content = *db.FileContent(s.player.id, files[0].id);
    // The last committed write, or the one that committed just before the kill.
    const int found = std::stoi(content);
    // For example, a kill after write 42 commits but before its note is renamed leaves 41 in the
    // note and 42 in the database.
    EXPECT_TRUE(found == committed || found == committed + 1) << found << " vs " << committed;
    // A found number of 42 needs 4002 bytes; a truncated write would give a different length.
    EXPECT_EQ(content.size(), std::to_string(found).size() + 4000);
}
