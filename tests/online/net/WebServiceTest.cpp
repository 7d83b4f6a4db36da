// The web-service client against real loopback HTTP: the local services for the server time and
// their refusals, and a scripted server for every result code.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "online/net/MakerWebServiceClient.h"
#include "online/net/RealWWW.h"
#include "server/LocalServices.h"
#include "server/Tokens.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

using namespace Pellucor;
using Pellucor::Net::PNRequestHandler;
using Pellucor::Net::ResponseStatus;

namespace {

// The tests send commands through PNRequestHandler, either directly or inside
// MakerWebServiceClient, to an HTTP server running in the same process. The static pellunetUrl
// picks the target: building a Services or a ScriptedServer overwrites it, so a test builds its
// server before it sends. Callbacks run from Poll, so the tests step a runtime and poll until the
// answer has been delivered. The LocalServices tests at the end skip that client and post with
// httplib, so that they can send bodies the client would not build.
constexpr std::int64_t kServerMillis = 1767225600000;  // 2026-01-01T00:00:00Z

// The local services on a free loopback port with a fixed clock.
struct Services {
    // With start false the services are built but never listen, though pellunetUrl is still
    // overwritten with their address.
    explicit Services(bool start = true) : folder("qv-services") {
        Platform::Server::LocalServicesOptions o;
        o.dataFolder = folder.Path() / "server";
        o.nowMillis = [this] { return now.load(); };
        o.log = [this](const std::string& line) {
            // The log callback can run on a server thread while the test reads the count, so both
            // sides take the mutex.
            std::lock_guard lock(mutex);
            lines.push_back(line);
        };
        services = std::make_unique<Platform::Server::LocalServices>(o);
        if (start) {
            EXPECT_TRUE(services->Start());
        }
        PNRequestHandler::pellunetUrl = services->baseUrl() + "pellunet/";
    }
    int LogLines() {
        std::lock_guard lock(mutex);
        return static_cast<int>(lines.size());
    }
    TestSupport::TempFolder folder;
    // The nowMillis callback reads this while a test may move it forward, hence the atomic. It
    // changes only when a test changes it, so expected times can be exact.
    std::atomic<std::int64_t> now{kServerMillis};
    std::mutex mutex;
    std::vector<std::string> lines;
    // Declared last so that it is destroyed first: its callbacks use now, mutex and lines through
    // this, and those must outlive the server.
    std::unique_ptr<Platform::Server::LocalServices> services;
};

// A server that answers every command with the body a test gives, and keeps the last envelope.
struct ScriptedServer {
    ScriptedServer() {
        server.Post(R"(/pellunet/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            // The captured group is everything after /pellunet/, so a trailing space in a command
            // is kept and can be checked.
            path = req.matches[1];
            // Only a multipart form field counts as a file here. A request that sends json in
            // another form leaves the envelope empty.
            envelope = req.has_file("json") ? req.get_file_value("json").content : "";
            res.set_content(answer, "application/json");
        });
        // Binding comes before the thread starts, because the port must be known when the address
        // is built below.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        PNRequestHandler::pellunetUrl = "http://127.0.0.1:" + std::to_string(port) + "/pellunet/";
    }
    ~ScriptedServer() {
        // The stop makes listen_after_bind return. Without it the join would wait forever, and
        // destroying a thread that is still joinable would end the process.
        server.stop();
        thread.join();
    }
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::string answer, path, envelope;
};

struct Outcome {
    bool done = false, success = false;
    // Starts as SUCCESS, so a request that never completed shows in done and success, not in the
    // status.
    ResponseStatus status = ResponseStatus::SUCCESS;
    Engine::JsonValue data;
};

// Sends one enveloped command and polls until it completes (each frame waits for the network).
Outcome Send(TestSupport::TestWorld& world, PNRequestHandler& handler, const std::string& command) {
    Outcome outcome;
    handler.SendRequest(command, Engine::JsonValue::object(),
                        [&outcome](Engine::JsonValue& data, bool success, ResponseStatus status) {
                            // The data is copied because the outcome is read after the callback
                            // has returned.
                            outcome = {true, success, status, data};
                        });
    // Gives up after 2000 frames and returns with done and success still false, so a lost answer
    // cannot hang the test run.
    world.runtime->RunUntil(
        [&] {
            handler.Poll();
            return outcome.done;
        },
        2000);
    return outcome;
}

TestSupport::WorldOptions Settled() {
    TestSupport::WorldOptions o;
    o.hub = false;
    o.runtime.httpSettleTimeout = std::chrono::milliseconds(5000);
    return o;
}

}  // namespace

// A slow server shifts the time by half its delay: the client adds half the measured round trip.
TEST(MakerWebService, ServerTimeAddsHalfTheRoundTrip) {
    Services local;
    local.services->SetResponseDelay(std::chrono::milliseconds(400));
    // The response delay passes in real time, so the round trip has to be measured on a real
    // clock, not on the test world's.
    Engine::Runtime runtime(std::make_unique<Engine::RealClock>());
    Quarnvane::MakerWebServiceClient client;
    Engine::Task<std::optional<Engine::DateTime>> time = client.GetServerTime();
    runtime.RunUntil([&] {
        client.Poll();
        // A short sleep keeps the loop from spinning, yet adds little to the measured round trip.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return time.IsCompleted();
    });
    ASSERT_TRUE(time.Result());
    // The server's clock stands still at kServerMillis, so the whole difference is what the client
    // added.
    const std::int64_t shift = time.Result()->ToUnixTimeMilliseconds() - kServerMillis;
    // A delay of 400 ms makes the round trip at least 400, and half of that is 200; 190 leaves
    // some slack. The upper bound of 330 allows a round trip of 660 ms on a busy machine, and
    // still fails if the full 400 were added.
    EXPECT_GE(shift, 190);
    EXPECT_LE(shift, 330);
}

// Pins the exact request: the address, the form field and the envelope's text.
TEST(MakerWebService, TheEnvelopeIsPostedInTheJsonFieldToTheCommandAddress) {
    TestSupport::TestWorld world(Settled());
    ScriptedServer server;
    server.answer = R"({"result":"SUCCESS","serverTime":5})";
    Quarnvane::MakerWebServiceClient client;
    Outcome outcome =
        Send(world, client.requestHandler, Quarnvane::MakerWebServiceClient::kServerTimeCommand);
    EXPECT_TRUE(outcome.success);
    // The space at the end belongs to the command and must survive the encoding of the address.
    EXPECT_EQ(server.path, "getservertime ");
    // Compared as text, not as parsed JSON, so the order of the keys and the absence of spaces
    // count too.
    EXPECT_EQ(server.envelope, R"({"version":"1.0","game":"dv-release","gameVersion":")" +
                                   BuildInfo::version + R"(","platform":"android","data":{}})");
}

// The Apple credential's bytes go out as Base64 text, whatever bytes they are.
TEST(MakerWebService, TheAppleRevocationSendsTheCredentialBytesAsBase64) {
    TestSupport::TestWorld world(Settled());
    ScriptedServer server;
    server.answer = R"({"result":"SUCCESS"})";
    Quarnvane::MakerWebServiceClient client;
    // 0xFF is not valid UTF-8 and 0x00 would end a C string, so treating the bytes as text would
    // change them. FF 00 71 becomes "/wBx" and the single byte 76 becomes "dg==".
    Engine::Task<bool> revoked = client.RevokeAppleToken({0xFF, 0x00, 'q', 'v'}, {'i', 'd'});
    world.runtime->RunUntil(
        [&] {
            client.Poll();
            return revoked.IsCompleted();
        },
        2000);
    ASSERT_TRUE(revoked.IsCompleted());
    EXPECT_TRUE(revoked.Result());
    // The server's thread writes path and envelope under this mutex.
    std::lock_guard lock(server.mutex);
    EXPECT_EQ(server.path, "revokeappletoken");
    EXPECT_EQ(Engine::JsonValue::parse(server.envelope)["data"],
              (Engine::JsonValue{{"appleAuthorizationCode", "/wBxdg=="}, {"appleIdentityToken", "aWQ="}}));
}

// Every status name in any case, a missing result, an unknown one and a non-text error message.
TEST(MakerWebService, ResultsMapToStatusesIgnoringCase) {
    TestSupport::TestWorld world(Settled());
    ScriptedServer server;
    PNRequestHandler handler("dv-release", "1.0.0", "android", "1.0");
    // Relies on the statuses being numbered without gaps from SUCCESS at 0 to INVALID_RESPONSE as
    // the last. A status added after that one would not be covered.
    for (int i = 0; i <= static_cast<int>(ResponseStatus::INVALID_RESPONSE); ++i) {
        std::string name = Net::ResponseStatusName(static_cast<ResponseStatus>(i));
        // Odd statuses are sent in lower case and even ones as named, so both spellings are
        // covered in one pass.
        for (char& c : name) c = static_cast<char>(i % 2 ? std::tolower(c) : c);
        server.answer = R"({"result":")" + name + R"(","errorMessage":"why"})";
        Outcome outcome = Send(world, handler, "cmd");
        EXPECT_EQ(outcome.status, static_cast<ResponseStatus>(i)) << name;
        EXPECT_EQ(outcome.success, i == 0) << name;
    }
    struct Case {
        const char* answer;
        ResponseStatus status;
    };
    // An answer without a result, or one that is not JSON, is INVALID_RESPONSE. A result that is
    // present but unknown, or not text such as 42, is FAILED. An error message that is an object
    // must not disturb the status beside it.
    for (Case c : {Case{R"({"serverTime":1})", ResponseStatus::INVALID_RESPONSE},
                   Case{"<html>not json</html>", ResponseStatus::INVALID_RESPONSE},
                   Case{R"({"result":"NO_SUCH_STATUS"})", ResponseStatus::FAILED},
                   Case{R"({"result":42})", ResponseStatus::FAILED},
                   Case{R"({"result":"OLD_VERSION","errorMessage":{"text":"update"}})",
                        ResponseStatus::OLD_VERSION}}) {
        server.answer = c.answer;
        Outcome outcome = Send(world, handler, "cmd");
        EXPECT_TRUE(outcome.done) << c.answer;
        EXPECT_EQ(outcome.status, c.status) << c.answer;
        EXPECT_FALSE(outcome.success) << c.answer;
    }
    // Comes from the last case above: the object is logged as its JSON text.
    EXPECT_TRUE(world.log.Contains(Engine::LogType::Warning, R"(Error message: {"text":"update"})"));

    // Nesting deeper than the save files allow is refused before it is parsed, and a long answer
    // shows only its start in the log.
    server.answer = std::string(100000, '[');
    Outcome deep = Send(world, handler, "cmd");
    EXPECT_EQ(deep.status, ResponseStatus::INVALID_RESPONSE);
    EXPECT_TRUE(world.log.Contains(Engine::LogType::Error, "nesting deeper than"));
    // The log gives the size of the answer in place of its full text.
    EXPECT_TRUE(world.log.Contains(Engine::LogType::Error, "(100000 bytes)"));
}

// Covers two ways to get no answer at all; both must reach the callback as WWW_ERROR.
TEST(MakerWebService, ARefusedConnectionOrATimeoutIsAWwwError) {
    TestSupport::TestWorld world(Settled());
    Services local(false);  // nothing listens on its address
    // Replaces the address that local has just set. Port 1 normally has no listener, so the
    // connection is refused.
    PNRequestHandler::pellunetUrl = "http://127.0.0.1:1/pellunet/";
    PNRequestHandler handler("dv-release", "1.0.0", "android", "1.0");
    Outcome refused = Send(world, handler, "getservertime ");
    EXPECT_EQ(refused.status, ResponseStatus::WWW_ERROR);
    // No server wrote this message; the client side fills it in, so callers can read errorMessage
    // here as in a server's refusal.
    EXPECT_FALSE(refused.data.value("errorMessage", "").empty());

    Services slow;
    // Five times the timeout set below, so the answer cannot arrive in time.
    slow.services->SetResponseDelay(std::chrono::milliseconds(1500));
    Net::RealWWW::timeout = std::chrono::milliseconds(300);
    Outcome timedOut = Send(world, handler, "getservertime ");
    // The timeout is static and shared by later tests, so it is put back as soon as the request
    // has ended.
    Net::RealWWW::timeout = Net::RealWWW::kTimeout;
    EXPECT_EQ(timedOut.status, ResponseStatus::WWW_ERROR);
}

// One completion per poll, the newest finished request first.
TEST(MakerWebService, OnePollCompletesOneRequestNewestFirst) {
    TestSupport::TestWorld world(Settled());
    Services local;
    PNRequestHandler handler("dv-release", "1.0.0", "android", "1.0");
    std::vector<int> order;
    for (int i = 1; i <= 2; ++i)
        handler.SendRequest("getservertime ", Engine::JsonValue::object(),
                            [&order, i](Engine::JsonValue&, bool, ResponseStatus) { order.push_back(i); });
    // Both requests must have finished before the first poll, or the order would depend on which
    // answer came first.
    world.runtime->RunFrames(2);  // both answers are in
    handler.Poll();
    // The second request was sent last, so it completes first; request 1 waits for the next poll.
    EXPECT_EQ(order, std::vector<int>({2}));
    handler.Poll();
    EXPECT_EQ(order, std::vector<int>({2, 1}));
}

// Oversized bodies, malformed envelopes and unknown commands get failure answers and one log line
// each; the server goes on serving.
TEST(LocalServices, RefusesBadRequestsWithFailureAnswers) {
    Services local;
    httplib::Client http("127.0.0.1", local.services->port());
    struct Case {
        std::string path, json, result;
    };
    const std::string envelope =
        R"({"version":"1.0","game":"g","gameVersion":"1","platform":"android","data":{}})";
    // Builds a well-formed envelope, so that only the code and the token can be the reason for a
    // refusal.
    auto revoke = [](const char* code, const char* token) {
        return R"({"version":"1.0","game":"g","gameVersion":"1","platform":"android","data":{)"
               R"("appleAuthorizationCode":")" +
               std::string(code) + R"(","appleIdentityToken":")" + token + R"("}})";
    };
    // The dots in "qv1.abc.def" and "id.x" are outside the Base64 alphabet, so those fail as
    // parameters. "Zm9v" and "aWQ=" decode to "foo" and "id", which pass that check and are then
    // refused as credentials.
    for (const Case& c :
         {Case{"/pellunet/getservertime ", std::string(100 * 1024, 'x'), "WRONG_PARAMETERS"},
          Case{"/pellunet/getservertime ", R"({"version":"1.0"})", "WRONG_PARAMETERS"},
          Case{"/pellunet/getservertime ", "{not json", "WRONG_PARAMETERS"},
          Case{"/pellunet/nosuchcommand", envelope, "FAILED"},
          // The revocation's code and token are Base64 text; plain text is refused.
          Case{"/pellunet/revokeappletoken", revoke("qv1.abc.def", "aWQ="), "WRONG_PARAMETERS"},
          Case{"/pellunet/revokeappletoken", revoke("Zm9v", "id.x"), "WRONG_PARAMETERS"},
          Case{"/pellunet/revokeappletoken", revoke("Zm9v", "aWQ="), "INVALID_CREDENTIALS"}}) {
        // Counted anew for each case, so that one refusal must add exactly one line.
        const int before = local.LogLines();
        httplib::Result res = http.Post(c.path.c_str(), httplib::Params{{"json", c.json}});
        ASSERT_TRUE(res) << c.path;
        Engine::JsonValue answer = Engine::JsonValue::parse(res->body, nullptr, false);
        EXPECT_EQ(answer.value("result", ""), c.result) << c.json.substr(0, 40);
        EXPECT_FALSE(answer.value("errorMessage", "").empty());
        EXPECT_EQ(local.LogLines(), before + 1);
    }
    // One mebibyte is refused with a plain HTTP status, unlike the oversized command above, which
    // gets a result in an answer body.
    httplib::Result huge = http.Post("/google/verify", std::string(1 << 20, 'x'), "application/json");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->status, 413);
    // Sent after all the refusals to show that the server still answers; the fixed clock makes the
    // time exact.
    httplib::Result ok = http.Post("/pellunet/getservertime ", httplib::Params{{"json", envelope}});
    ASSERT_TRUE(ok);
    EXPECT_EQ(Engine::JsonValue::parse(ok->body).value("serverTime", 0LL), kServerMillis);
}

// Tokens are checked by signature, kind, expiry and revocation.
TEST(LocalServices, RefusesForgedExpiredAndRevokedTokens) {
    Services local;
    httplib::Client http("127.0.0.1", local.services->port());
    auto post = [&](const char* path, const Engine::JsonValue& body) {
        httplib::Result res = http.Post(path, body.dump(), "application/json");
        // No response at all gives 0, which matches none of the expected statuses.
        return res ? res->status : 0;
    };
    httplib::Result signIn = http.Post(
        "/google/signin", R"({"account":"alice","secret":"a-device-secret-of-alice"})", "application/json");
    ASSERT_TRUE(signIn);
    const Engine::JsonValue user = Engine::JsonValue::parse(signIn->body);
    const std::string token = user.value("idToken", "");
    EXPECT_EQ(post("/google/verify", {{"idToken", token}}), 200);

    std::string forged = token;
    // Swaps one character in the middle and makes sure it really differs: an 'A' becomes 'B',
    // anything else becomes 'A'. The length stays the same.
    forged[forged.size() / 2] = forged[forged.size() / 2] == 'A' ? 'B' : 'A';
    EXPECT_EQ(post("/google/verify", {{"idToken", forged}}), 401);
    // Names the same user as the real token but is signed with another secret, so readable claims
    // alone must not be enough.
    const std::string otherSecret = Platform::Server::Tokens::Sign(
        "not the server's secret",
        {{"typ", "google_id"}, {"svc", "google"}, {"sub", user.value("userId", "")}});
    EXPECT_EQ(post("/google/verify", {{"idToken", otherSecret}}), 401);
    // The server issued this token itself, but as a refresh token, and it must not pass as an id
    // token.
    EXPECT_EQ(post("/google/verify", {{"idToken", user.value("refreshToken", "")}}), 401);  // wrong kind

    // Moves the server's clock on by 61 minutes, or 3,660,000 ms, without waiting. The id token
    // accepted earlier is now refused, while the refresh token still works.
    local.now += 61 * 60 * 1000;
    EXPECT_EQ(post("/google/verify", {{"idToken", token}}), 401);
    EXPECT_EQ(post("/google/token", {{"refreshToken", user.value("refreshToken", "")}}), 200);
    EXPECT_EQ(post("/google/revoke", {{"token", user.value("refreshToken", "")}}), 200);
    EXPECT_EQ(post("/google/token", {{"refreshToken", user.value("refreshToken", "")}}), 401);
}
