/*
 * Runs real HTTP requests against a small server on the loopback address and checks results,
 * headers, bodies, limits and callbacks. A test creates a request, calls Send and then calls
 * HttpClient::Poll repeatedly, because a sent request finishes and runs its callback only inside
 * Poll unless it is aborted. The server's handlers run on other threads, so what they share with
 * the tests is kept under the fixture's mutex. TearDown first lets waiting handlers go, then stops
 * the server and expects that no request is still pending.
 */
#include "engine/io/HttpRequest.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/io/HttpClient.h"

using Engine::HttpClient;
using Engine::HttpForm;
using Engine::HttpRequest;
using Engine::HttpResult;
using namespace std::chrono_literals;

namespace {

// Holds each byte value from 0 to 255 once, so a body that is cut at a zero byte or changed by
// text conversion no longer compares equal.
std::string AllBytes() {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    return bytes;
}

// A loopback server on a random port, run on its own thread for the length of one test.
class HttpRequestTest : public ::testing::Test {
protected:
    // Registers the handlers before the server starts to listen, and returns only once it is
    // running, so a test can send its first request at once.
    void SetUp() override {
        server.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            receivedToken = req.get_header_value("X-Token");
            res.set_header("X-Race-Id", "42");
            res.set_content("hello there", "text/plain");
        });
        server.Get("/bytes", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(AllBytes(), "application/octet-stream");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("{\"error\":\"no such car\"}", "application/json");
        });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            // wait_for gives up the mutex while it waits, so other handlers and TearDown can take
            // it. The condition is checked before waiting as well, so a release that came earlier
            // is not missed. Without a release the answer comes after 5 seconds.
            releaseSlow.wait_for(lock, 5s, [this] { return slowReleased; });
            res.set_content("late", "text/plain");
        });
        server.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex);
            // The server library stores plain fields of a multipart form in the same place as
            // files, so the json field is read with get_file_value too.
            formJson = req.get_file_value("json").content;
            auto file = req.get_file_value("replay");
            formBinary = file.content;
            formFileName = file.filename;
            formFileType = file.content_type;
            res.set_content("stored", "text/plain");
        });
        server.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            // One byte more than the client accepts.
            res.set_content(std::string(HttpRequest::kMaxResponseBytes + 1, '['), "application/json");
        });
        server.Get("/moved",
                   [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server.Post("/raw", [](const httplib::Request& req, httplib::Response& res) {
            // Sends the received content type and body back in one text, so a single comparison
            // checks both.
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        // One request per connection: a kept-alive idle connection would hold stop() for seconds.
        server.set_keep_alive_max_count(1);
        // The system picks a free port, so test runs side by side do not collide. It must be known
        // before the thread starts, since Url builds addresses from it.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        serverThread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }

    // Runs after the test's local requests are destroyed, so a pending count above zero would mean
    // that a destroyed request was left registered.
    void TearDown() override {
        {
            // The flag changes under the mutex, so a handler cannot check it, miss the
            // notification and then wait out its 5 seconds.
            std::lock_guard lock(mutex);
            slowReleased = true;
        }
        releaseSlow.notify_all();
        server.stop();
        // A std::thread that is still joinable when destroyed ends the program, so the join must
        // come before the fixture goes away.
        serverThread.join();
        EXPECT_EQ(HttpClient::PendingCount(), 0u);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    // The game loop: one Poll per frame until the request is done.
    static bool PollUntilDone(const HttpRequest& request, std::chrono::milliseconds limit = 5s) {
        auto end = std::chrono::steady_clock::now() + limit;
        while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
            HttpClient::Poll();
            std::this_thread::sleep_for(1ms);
        }
        // Asks once more instead of returning false after the loop, so a request that finishes in
        // the last Poll before the deadline still counts.
        return request.IsDone();
    }

    httplib::Server server;
    std::thread serverThread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable releaseSlow;
    // Guarded by mutex. The fixture is built anew for each test, so it starts as false every time.
    bool slowReleased = false;
    std::string receivedToken, formJson, formBinary, formFileName, formFileType;
};

}  // namespace

TEST_F(HttpRequestTest, GetCompletesOnlyInsidePollOnTheCallingThread) {
    auto request = HttpRequest::Get(Url("/hello"));
    ASSERT_TRUE(request->SetRequestHeader("X-Token", "abc"));
    // A line break in a value would begin a second header line, so the value is refused and
    // SetRequestHeader returns false.
    EXPECT_FALSE(request->SetRequestHeader("X-Bad", "a\r\nInjected: 1"));
    EXPECT_EQ(request->Timeout(), 30s);

    // True only while Poll runs, so the callback can tell whether it was called from there.
    bool inPoll = false;
    int calls = 0;
    std::thread::id callbackThread;
    request->Send([&](HttpRequest& r) {
        ++calls;
        callbackThread = std::this_thread::get_id();
        EXPECT_TRUE(inPoll);
        EXPECT_TRUE(r.IsDone());
    });
    std::this_thread::sleep_for(100ms);  // the server has long answered; still nothing without Poll
    EXPECT_FALSE(request->IsDone());
    EXPECT_EQ(request->Result(), HttpResult::InProgress);
    EXPECT_EQ(calls, 0);

    // This loop is written out instead of using PollUntilDone because inPoll has to be switched
    // around each Poll.
    auto end = std::chrono::steady_clock::now() + 5s;
    while (calls == 0 && std::chrono::steady_clock::now() < end) {
        inPoll = true;
        HttpClient::Poll();
        inPoll = false;
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_EQ(request->Result(), HttpResult::Success) << request->Error();
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "hello there");
    // Header names are compared without regard to case: the server sent X-Race-Id. An absent
    // header gives an empty result.
    EXPECT_EQ(request->GetResponseHeader("x-race-id"), "42");
    EXPECT_EQ(request->GetResponseHeader("CONTENT-TYPE"), "text/plain");
    EXPECT_FALSE(request->GetResponseHeader("X-Absent"));
    EXPECT_EQ(receivedToken, "abc");
    HttpClient::Poll();
    EXPECT_EQ(calls, 1) << "the callback runs once";

    // Binary bodies come through byte for byte; a callback may destroy its own request.
    auto bytes = HttpRequest::Get(Url("/bytes"));
    std::string got;
    bytes->Send([&](HttpRequest& r) {
        auto data = r.Data();
        // The body must be copied before the reset, because that destroys the request and r refers
        // to it.
        got.assign(reinterpret_cast<const char*>(data.data()), data.size());
        bytes.reset();
    });
    // PollUntilDone cannot be used here, since it would go on asking a request that its own
    // callback has destroyed. The empty pointer ends the loop instead.
    for (int i = 0; i < 5000 && bytes; ++i) {
        HttpClient::Poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_FALSE(bytes);
    EXPECT_EQ(got, AllBytes());
}

TEST_F(HttpRequestTest, PostFormAndRawBody) {
    HttpForm form;
    form.AddField("json", R"({"score":1200})");
    // The length is given because the data begins with a zero byte: four binary bytes and the
    // seven characters of " replay" make 11.
    const std::string replay("\x00\x01\xfe\xff replay", 11);
    form.AddBinaryData("replay", replay, "race.bin", "application/x-replay");
    auto post = HttpRequest::Post(Url("/form"), form);
    // Send also works without a callback; the test then asks the request itself for its state.
    post->Send();
    ASSERT_TRUE(PollUntilDone(*post));
    EXPECT_EQ(post->Result(), HttpResult::Success) << post->Error();
    EXPECT_EQ(post->Text(), "stored");
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(formJson, R"({"score":1200})");
        EXPECT_EQ(formBinary, replay);
        EXPECT_EQ(formFileName, "race.bin");
        EXPECT_EQ(formFileType, "application/x-replay");
    }

    const std::string big(100000, 'b');  // large enough that curl would otherwise ask to continue
    auto raw = HttpRequest::Post(Url("/raw"), big, "text/csv");
    raw->Send();
    ASSERT_TRUE(PollUntilDone(*raw));
    EXPECT_EQ(raw->Result(), HttpResult::Success) << raw->Error();
    EXPECT_EQ(raw->Text(), "text/csv|" + big);
}

TEST_F(HttpRequestTest, FailuresAreReportedByKind) {
    auto missing = HttpRequest::Get(Url("/missing"));
    missing->Send();
    ASSERT_TRUE(PollUntilDone(*missing));
    // The server did answer, so a 404 is a ProtocolError. ConnectionError stands for requests that
    // got no complete answer.
    EXPECT_EQ(missing->Result(), HttpResult::ProtocolError);
    EXPECT_EQ(missing->ResponseCode(), 404);
    EXPECT_EQ(missing->Text(), "{\"error\":\"no such car\"}") << "the body is kept";
    EXPECT_NE(missing->Error().find("404"), std::string::npos);

    auto slow = HttpRequest::Get(Url("/slow"));
    // Far below the 5 seconds for which the handler holds its answer, so the timeout must come
    // first.
    slow->SetTimeout(300ms);
    auto start = std::chrono::steady_clock::now();
    slow->Send();
    ASSERT_TRUE(PollUntilDone(*slow));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(slow->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(slow->Error(), "Request timeout");
    // The lower bound leaves 50 ms of slack for timer inaccuracy. The upper one lies well under 5
    // seconds, so a request that simply waited for the handler would fail.
    EXPECT_GE(took, 250ms);
    EXPECT_LT(took, 3s);

    // A port nobody listens on: bind one, then close it.
    int sock = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind lets the system choose one. getsockname then reads back
    // which port it was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    getsockname(sock, reinterpret_cast<sockaddr*>(&addr), &len);
    close(sock);
    auto closed = HttpRequest::Get("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/");
    closed->Send();
    ASSERT_TRUE(PollUntilDone(*closed));
    EXPECT_EQ(closed->Result(), HttpResult::ConnectionError);
    // No HTTP answer arrived, so there is no status code to report.
    EXPECT_EQ(closed->ResponseCode(), 0);
    EXPECT_FALSE(closed->Error().empty());

    // An answer beyond the cap is not taken in.
    auto huge = HttpRequest::Get(Url("/huge"));
    huge->Send();
    ASSERT_TRUE(PollUntilDone(*huge));
    EXPECT_EQ(huge->Result(), HttpResult::DataProcessingError);
    // Whatever part of the body was taken in before the request failed stays within the cap.
    EXPECT_LE(huge->Text().size(), HttpRequest::kMaxResponseBytes);

    // Schemes other than HTTP must not reach the local disk. The empty text below shows that
    // nothing of the file was read.
    auto badScheme = HttpRequest::Get("file:///etc/passwd");
    badScheme->Send();
    ASSERT_TRUE(PollUntilDone(*badScheme));
    EXPECT_EQ(badScheme->Result(), HttpResult::ConnectionError);
    EXPECT_TRUE(badScheme->Text().empty());
}

TEST_F(HttpRequestTest, AbortAndDestroyPendingRequests) {
    auto aborted = HttpRequest::Get(Url("/slow"));
    int abortedCalls = 0;
    aborted->Send([&](HttpRequest&) { ++abortedCalls; });
    auto dropped = HttpRequest::Get(Url("/slow"));
    bool droppedCalled = false;
    dropped->Send([&](HttpRequest&) { droppedCalled = true; });
    // Around 20 ms of polling gets both requests under way, while the slow handler keeps them from
    // finishing.
    for (int i = 0; i < 20; ++i) {
        HttpClient::Poll();
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(HttpClient::PendingCount(), 2u);

    // Abort settles the result at once, but the callback is held back until the next Poll.
    aborted->Abort();
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_EQ(aborted->Result(), HttpResult::ConnectionError);
    EXPECT_EQ(aborted->Error(), "Request aborted");
    EXPECT_EQ(abortedCalls, 0) << "callbacks only run inside Poll";
    // Destroying a pending request takes it out of the client, and its callback never runs. The
    // count of 0 also shows that the aborted request is no longer pending, although its callback
    // is still due.
    dropped.reset();
    EXPECT_EQ(HttpClient::PendingCount(), 0u);

    HttpClient::Poll();
    EXPECT_EQ(abortedCalls, 1);
    for (int i = 0; i < 20; ++i) HttpClient::Poll();
    EXPECT_EQ(abortedCalls, 1);
    EXPECT_FALSE(droppedCalled);
}

TEST_F(HttpRequestTest, RedirectsAreFollowedUnlessSwitchedOff) {
    auto followed = HttpRequest::Get(Url("/moved"));
    followed->Send();
    ASSERT_TRUE(PollUntilDone(*followed));
    EXPECT_EQ(followed->Result(), HttpResult::Success);
    EXPECT_EQ(followed->Text(), "hello there");

    auto kept = HttpRequest::Get(Url("/moved"));
    kept->SetFollowRedirects(false);
    kept->Send();
    ASSERT_TRUE(PollUntilDone(*kept));
    // With redirects off, the 302 itself is the final answer. It is not a success code, so it is
    // reported like the 404.
    EXPECT_EQ(kept->Result(), HttpResult::ProtocolError);
    EXPECT_EQ(kept->ResponseCode(), 302);
}

// A server that keeps idle connections for seconds stops at once when the client has closed its
// idle connections first, and requests work as before afterwards.
TEST(HttpClientTest, ClosingIdleConnectionsLetsAKeepAliveServerStopAtOnce) {
    // Uses its own server because the fixture allows only one request per connection, which would
    // leave no idle connection to close.
    httplib::Server server;
    server.Get("/hello",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
    // An idle connection could hold up the stop for as long as 3 seconds. The limit of 1500 ms at
    // the end therefore tells a closed connection from one that merely ran out.
    server.set_keep_alive_timeout(3);
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serverThread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(1ms);
    auto get = [port] {
        auto request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/hello");
        request->Send();
        for (int i = 0; i < 5000 && !request->IsDone(); ++i) {
            HttpClient::Poll();
            std::this_thread::sleep_for(1ms);
        }
        // A request that failed or never finished does not return "hi", so the comparisons below
        // catch it.
        return request->Text();
    };
    EXPECT_EQ(get(), "hi");
    HttpClient::CloseIdleConnections();
    EXPECT_EQ(get(), "hi") << "a new connection after the old ones were closed";
    // The second request opened a new connection that is now idle too, so it has to be closed
    // before the stop is timed.
    HttpClient::CloseIdleConnections();

    const auto begin = std::chrono::steady_clock::now();
    server.stop();
    // The time is taken after the join because listening ends only when the server is done with
    // its connections.
    serverThread.join();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 1500ms);
}
