/*
 * Runs CSV downloads against a real HTTP server in the same process and checks how cells are
 * picked out of the text. The fixture starts the server on its own thread, while the download
 * routine advances only when the test steps frames. The test thread and the slow handler share one
 * flag, guarded by a mutex and signalled through a condition variable. Teardown must set that flag
 * before it stops the server and joins the thread. The column tests at the end need no server.
 */
#include "core/util/CSVDownloader.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "UtilTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/io/HttpClient.h"

using Pellucor::Quarnvane::Utils::CSVDownloader;
using namespace std::chrono_literals;

namespace {

// A sheet host on a random loopback port for the length of one test.
class CSVDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.Get("/sheet.csv", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("Zone,Gold gain\nJapan,10\nSpain,20\n", "text/csv");
        });
        server.Get("/missing.csv", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such sheet", "text/plain");
        });
        server.Get("/slow.csv", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex);
            // Holds the reply back until TearDown sets the flag, with 5 seconds as the upper
            // limit. The predicate covers a flag set before the wait begins and spurious wake-ups.
            release.wait_for(lock, 5s, [this] { return released; });
            res.set_content("late", "text/csv");
        });
        // One request per connection, so no idle keep-alive connection delays the server's
        // shutdown.
        server.set_keep_alive_max_count(1);
        // Binding happens before the thread starts, so the port is known here and the thread only
        // has to listen.
        port = server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
        host = Engine::GameObject::Create("Downloader")->AddComponent<CSVDownloader>();
    }
    // Order matters: a slow handler still waiting would hold up the join, so it is released first.
    // The lock is given up before notifying so that the woken handler can take it at once.
    void TearDown() override {
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        release.notify_all();
        server.stop();
        thread.join();
    }
    std::string Url(const char* path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    struct Outcome {
        bool success;
        std::string text;
    };
    // Runs the download on the host component, stepping frames (with real pauses so the socket
    // work can happen) until it reports.
    std::optional<Outcome> Download(const char* path, std::chrono::milliseconds timeout = 5000ms) {
        // Stays empty if no report arrives, which lets callers tell silence from a reported
        // failure.
        std::optional<Outcome> outcome;
        host->StartRoutine(CSVDownloader::GetDataFromSpreadSheet(
            Url(path),
            [&](bool success, const std::string& text) {
                outcome = Outcome{success, text};
            },
            timeout));
        // The cap of 2000 frames at 2 ms or more each gives at least 4 seconds before giving up.
        for (int frame = 0; frame < 2000 && !outcome; ++frame) {
            runtime.StepFrame();
            std::this_thread::sleep_for(2ms);
        }
        return outcome;
    }

    Engine::Runtime runtime;
    UtilTests::LogCapture log;
    httplib::Server server;
    int port = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable release;
    bool released = false;
    CSVDownloader* host = nullptr;
};

TEST_F(CSVDownloaderTest, DeliversTheSheetText) {
    auto outcome = Download("/sheet.csv");
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->success);
    EXPECT_EQ(outcome->text, "Zone,Gold gain\nJapan,10\nSpain,20\n");
    // The header is found by part of its text in any letter case: "gold" matches "Gold gain".
    EXPECT_EQ(CSVDownloader::GetColumnData(outcome->text, "gold", 2), (std::vector<std::string>{"10", "20"}));
}

TEST_F(CSVDownloaderTest, AMissingSheetReportsTheErrorText) {
    auto outcome = Download("/missing.csv");
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->success);
    EXPECT_NE(outcome->text.find("404"), std::string::npos) << outcome->text;
    // The text handed to the callback must also appear in the error log.
    EXPECT_TRUE(log.Contains(Engine::LogType::Error, outcome->text));
}

TEST_F(CSVDownloaderTest, ASilentHostTimesOut) {
    // The 200 ms timeout is far below the handler's 5 second wait, so the timeout has to end this
    // request.
    auto outcome = Download("/slow.csv", 200ms);
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->success);
    EXPECT_FALSE(outcome->text.empty());
    // A timed-out request must not stay behind in the client's pending list.
    EXPECT_EQ(Engine::HttpClient::PendingCount(), 0u);
}

TEST(CSVDownloaderColumns, PicksOneColumnBelowTheHeader) {
    const char* sheet =
        "Table,,\n"
        "Level,Gold gain,Gems\n"
        "1,100,5\n"
        "short\n"
        "2,200,6\n"
        "3,300,7";
    // The header may sit below other lines, here on the second. The row "short" has no such column
    // and is skipped without using up the count, so two values are 100 and 200.
    EXPECT_EQ(CSVDownloader::GetColumnData(sheet, "GOLD", 2), (std::vector<std::string>{"100", "200"}));
    // The last argument shifts the column: 1 to the right of gold is Gems. Three values exist, so
    // the result is filled with empty strings up to the requested 5.
    EXPECT_EQ(CSVDownloader::GetColumnData(sheet, "gold", 5, 1),
              (std::vector<std::string>{"5", "6", "7", "", ""}));
    // A shift past the left edge, or a header that is not found, still yields the requested number
    // of empty strings.
    EXPECT_EQ(CSVDownloader::GetColumnData(sheet, "gold", 2, -5), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(CSVDownloader::GetColumnData(sheet, "nothing", 1), (std::vector<std::string>{""}));
    // A negative count gives an empty list.
    EXPECT_TRUE(CSVDownloader::GetColumnData(sheet, "gold", -3).empty());
}

}  // namespace
