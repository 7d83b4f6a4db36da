/*
 * Tests how economy tables move to a new version while the game runs. A pointer names a version
 * and a URL; a screen change starts the download, frames carry it on, and a valid sheet waits as
 * pendingData. A later screen change makes it live, provided that no table is still downloading.
 * The manager keeps its downloads in static state, so the fixture resets it before and after each
 * test. A local HTTP server on its own thread plays the sheet host and counts requests, which
 * shows whether a download took place.
 */
#include "online/RemoteEconomyManager.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/GameObject.h"
#include "online/AbstractRemoteEconomyObject.h"
#include "online/RemoteBotSettings.h"
#include "online/RemoteEconomyTestSupport.h"
#include "online/RemoteFixedRaces.h"

namespace Pellucor::Quarnvane {
namespace {

using namespace std::chrono_literals;

// Each row is one race with three pairs of bot skill and placement, so this sheet holds a single
// race.
const std::string kSheetV2 = "header\n0.5,First,0.6,Second,0.7,Third\n";
// Two races with every placement blank, which is accepted. The row count tells this version from
// version 2.
const std::string kSheetV3 = "header\n0.1,,0.2,,0.3,\n0.2,,0.3,,0.4,\n";
// One placement is blank while its neighbours are set; validation rejects this mix.
const std::string kBrokenSheet = "header\n0.5,First,0.6,,0.7,Third\n";

// A sheet host on a random loopback port: path -> body (a missing path answers 404). Counts requests.
class SheetServer {
public:
    SheetServer() {
        server_.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            // A held path answers once released (or after five seconds).
            for (int wait = 0; wait < 5000 && IsHeld(request.path); ++wait) std::this_thread::sleep_for(1ms);
            // Taken after the wait and not before it: Release needs the same mutex, so a handler
            // that kept it while waiting could not be released.
            std::lock_guard lock(mutex_);
            // Counted ahead of the lookup, so a request that ends in 404 counts too. A held
            // request is counted once its wait is over.
            ++hits_[request.path];
            auto found = bodies_.find(request.path);
            if (found == bodies_.end()) {
                response.status = 404;
                response.set_content("no such sheet", "text/plain");
                return;
            }
            response.set_content(found->second, "text/csv");
        });
        // Each connection ends after one response, so none stays open and idle between requests.
        server_.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so port_ is known and Url is usable as soon as
        // the constructor returns. Letting the system pick the port avoids clashes with other
        // programs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind blocks until the server is stopped, so it needs its own thread. The
        // loop that follows waits for the server to run, so that no test sends a request too
        // early.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~SheetServer() {
        // A handler may still be waiting on a held path, so it is let go first. The stop then
        // makes listen_after_bind return, without which the join would not end.
        Release();
        server_.stop();
        thread_.join();
    }
    void Serve(const std::string& path, const std::string& body) {
        std::lock_guard lock(mutex_);
        bodies_[path] = body;
    }
    // One path can be held at a time; a further call replaces it, which is how Release works.
    void Hold(const std::string& path) {
        std::lock_guard lock(mutex_);
        held_ = path;
    }
    void Release() { Hold(""); }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        // A path without requests gets a new entry with the count 0.
        return hits_[path];
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }

private:
    // Locks for itself on every poll, so it must not be called with mutex_ already held:
    // std::mutex is not recursive.
    bool IsHeld(const std::string& path) {
        std::lock_guard lock(mutex_);
        return !held_.empty() && held_ == path;
    }

    httplib::Server server_;
    std::thread thread_;
    // Guards bodies_, hits_ and held_, which the server's handlers share with the test's own
    // thread.
    std::mutex mutex_;
    std::map<std::string, std::string> bodies_;
    std::map<std::string, int> hits_;
    std::string held_;
    int port_ = 0;
};

// Builds a world with two tables at version 1, the fixed races and the bot settings, plus the
// manager that updates them. A typical test sets a pointer, calls ScreenChange and
// FinishDownloads, then calls ScreenChange again to make the new version live.
class RemoteEconomyManagerTest : public EconomyTests::EconomyWorld {
protected:
    void SetUp() override {
        EconomyWorld::SetUp();
        RemoteEconomyManager::ResetForTests();
        RemoteEconomyManager::allowLoopbackHttp = true;
        pointers.SetUp();
        // The bot skills of 0.9 appear in none of the test sheets, so the data itself shows
        // whether version 1 is still live.
        Load(R"({"assets": [
            {"type": "RemoteFixedRaces", "name": "RemoteFixedRaces", "baseKey": "FixedRaces",
             "remoteConfigKey": "economy_fixed_races", "currentVersionId": "1",
             "fixedRaces": [{"botSkills": [0.9, 0.9, 0.9], "placements": ["None", "None", "None"]}]},
            {"type": "RemoteBotSettings", "name": "RemoteBotSettings", "baseKey": "BotSettings",
             "remoteConfigKey": "economy_bot_settings", "currentVersionId": "1"},
            {"type": "AssetRegistry", "name": "AssetRegistry",
             "Economy": {"RemoteFixedRaces": "RemoteFixedRaces", "RemoteBotSettings": "RemoteBotSettings",
                         "all": ["RemoteBotSettings", "RemoteFixedRaces"]}}
        ]})");
        Engine::GameObject::Create("Hub")->AddComponent<DV>();
        fixed = Find<RemoteFixedRaces>("RemoteFixedRaces");
        bots = Find<RemoteBotSettings>("RemoteBotSettings");
        ASSERT_NE(fixed, nullptr);
        ASSERT_NE(bots, nullptr);
        manager = Engine::GameObject::Create("Managers")->AddComponent<RemoteEconomyManager>();
    }
    void TearDown() override {
        RemoteEconomyManager::ResetForTests();
        RemoteEconomyManager::allowLoopbackHttp = false;
        pointers.TearDown();
        EconomyWorld::TearDown();
    }

    void Point(const std::string& version, const std::string& url) {
        pointers.Set("economy_fixed_races", version, url);
    }
    // What the menu does on a screen change, then frames until every started download ended.
    void ScreenChange() {
        // Fetching comes first: a download started here makes HasPendingChanges false, so nothing
        // goes live in the same call. No frames are stepped, so that download is still in progress
        // on return and FinishDownloads has to carry it on.
        RemoteEconomyManager::FetchRemoteEconomy(false);
        if (RemoteEconomyManager::HasPendingChanges()) RemoteEconomyManager::ActivatePendingChanges();
    }
    static bool Running(AbstractRemoteEconomyObject* sheet) {
        return RemoteEconomyManager::synchronizationsInProgress.contains(sheet);
    }
    void FinishDownloads() {
        // Downloads advance with the frames, and the sleep gives the server time to answer. After
        // 3000 frames, at least three seconds, the loop gives up and the assert below reports it.
        for (int frame = 0; frame < 3000 && !RemoteEconomyManager::synchronizationsInProgress.empty();
             ++frame) {
            runtime->StepFrame();
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(RemoteEconomyManager::synchronizationsInProgress.empty()) << "a download never ended";
    }

    EconomyTests::TestPointers pointers;
    // Members are destroyed after TearDown, so the manager has been reset by the time the server
    // stops.
    SheetServer server;
    RemoteFixedRaces* fixed = nullptr;
    RemoteBotSettings* bots = nullptr;
    RemoteEconomyManager* manager = nullptr;
};

TEST_F(RemoteEconomyManagerTest, ANewVersionIsDownloadedThenAppliedOnlyAtTheNextScreenChange) {
    server.Serve("/fixed-v2.csv", kSheetV2);
    Point("2", server.Url("/fixed-v2.csv"));

    ScreenChange();
    EXPECT_TRUE(Running(fixed));
    EXPECT_FALSE(Running(bots)) << "no pointer, no download";
    EXPECT_FALSE(RemoteEconomyManager::HasPendingChanges()) << "nothing activates while a download runs";
    FinishDownloads();
    EXPECT_EQ(server.Hits("/fixed-v2.csv"), 1);
    EXPECT_EQ(fixed->pendingVersionId(), "2");
    EXPECT_FLOAT_EQ(fixed->fixedRaces[0].botSkills[0], 0.9f) << "pending data waits";
    EXPECT_FALSE(fixed->needsDownload()) << "a pending version is not downloaded again";
    EXPECT_TRUE(Logged(Engine::LogType::Log, "RemoteEconomy - Downloaded FixedRaces version 2"));

    // The pending version now matches the pointer, so this call starts no request and goes
    // straight to activation.
    ScreenChange();
    EXPECT_TRUE(RemoteEconomyManager::synchronizationsInProgress.empty());
    EXPECT_EQ(server.Hits("/fixed-v2.csv"), 1);
    EXPECT_EQ(fixed->currentVersionId, "2");
    EXPECT_EQ(fixed->currentSheetUrl, server.Url("/fixed-v2.csv"));
    EXPECT_EQ(fixed->pendingData, nullptr);
    ASSERT_EQ(fixed->fixedRaces.size(), 1u);
    EXPECT_EQ(fixed->fixedRaces[0].placements[1], TargetPlacement::Second);
    // The file name joins the base key in lower case with the live version, here FixedRaces and 2.
    EXPECT_EQ(fixed->csvFileName(), "fixedraces_2.csv");
    EXPECT_TRUE(Logged(Engine::LogType::Log, "RemoteEconomy - FixedRaces version 2 is activated!"));

    ScreenChange();
    EXPECT_TRUE(RemoteEconomyManager::synchronizationsInProgress.empty())
        << "the live version is not fetched";
}

TEST_F(RemoteEconomyManagerTest, WhileAnyTableDownloadsNoTableIsActivatedThenAllGoLiveTogether) {
    server.Serve("/fixed-v2.csv", kSheetV2);
    // The bot settings use the shipped sheet, which has to pass validation for both tables to go
    // live at the end.
    server.Serve("/bots-v2.csv", EconomyTests::ReadText(EconomyTests::DataDir() + "/sheets/botsettings.csv"));
    Point("2", server.Url("/fixed-v2.csv"));
    ScreenChange();
    FinishDownloads();
    ASSERT_EQ(fixed->pendingVersionId(), "2");

    // The held request keeps the bot settings download in progress while the checks below run; the
    // server gives up holding after five seconds.
    server.Hold("/bots-v2.csv");
    pointers.Set("economy_bot_settings", "2", server.Url("/bots-v2.csv"));
    RemoteEconomyManager::FetchRemoteEconomy(false);
    EXPECT_TRUE(Running(bots));
    EXPECT_FALSE(RemoteEconomyManager::HasPendingChanges()) << "the fixed races wait for the bot settings";
    ScreenChange();
    EXPECT_EQ(fixed->currentVersionId, "1");

    server.Release();
    FinishDownloads();
    EXPECT_TRUE(RemoteEconomyManager::HasPendingChanges());
    // One activation covers both tables: the fixed races, ready since the first download, and the
    // bot settings that just arrived.
    ScreenChange();
    EXPECT_EQ(fixed->currentVersionId, "2");
    EXPECT_EQ(bots->currentVersionId, "2");
    EXPECT_EQ(bots->winRateSettings.size(), 8u);
}

TEST_F(RemoteEconomyManagerTest, ATransportFailureIsRetriedAtTheNextScreenChange) {
    Point("2", server.Url("/fixed-v2.csv"));  // not served yet: 404
    ScreenChange();
    FinishDownloads();
    EXPECT_TRUE(Logged(Engine::LogType::Error,
                       "Something went wrong when downloading csv for FixedRaces version 2 from " +
                           server.Url("/fixed-v2.csv")));
    EXPECT_EQ(fixed->pendingData, nullptr);
    // Only a sheet that arrives and fails validation sets this time. A failed transfer leaves it
    // at MinValue, so the next screen change may try again at once.
    EXPECT_EQ(fixed->lastFailedDownloadAttempt.dateTime, Engine::DateTime::MinValue()) << "no one-hour pause";

    // An unreachable host fails silently and is retried too.
    Point("2", "http://127.0.0.1:1/fixed-v2.csv");
    // The 404 above did log an error, which would spoil the count of 0 below.
    ClearLog();
    ScreenChange();
    FinishDownloads();
    EXPECT_EQ(CountErrors(), 0);

    server.Serve("/fixed-v2.csv", kSheetV2);
    Point("2", server.Url("/fixed-v2.csv"));
    ScreenChange();
    FinishDownloads();
    EXPECT_EQ(fixed->pendingVersionId(), "2");
    ScreenChange();
    EXPECT_EQ(fixed->currentVersionId, "2");
}

TEST_F(RemoteEconomyManagerTest, ARejectedSheetIsNotRequestedAgainForAnHour) {
    server.Serve("/fixed-v3.csv", kBrokenSheet);
    Point("3", server.Url("/fixed-v3.csv"));
    ScreenChange();
    FinishDownloads();
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Validation of FixedRaces version 3 failed!"));
    EXPECT_NE(fixed->lastFailedDownloadAttempt.dateTime, Engine::DateTime::MinValue());
    EXPECT_EQ(fixed->pendingData, nullptr);
    EXPECT_EQ(fixed->currentVersionId, "1");

    // The clock advances in seconds, so 30 * 60 is half an hour.
    runtime->clock().Advance(30 * 60);
    ScreenChange();
    FinishDownloads();
    EXPECT_EQ(server.Hits("/fixed-v3.csv"), 1) << "half an hour later: not again";

    server.Serve("/fixed-v3.csv", kSheetV3);
    // 30 + 31 minutes make 61 since the rejection, just past the hour. URL and version are
    // unchanged, so it is the end of the pause that allows the second request.
    runtime->clock().Advance(31 * 60);
    ScreenChange();
    FinishDownloads();
    EXPECT_EQ(server.Hits("/fixed-v3.csv"), 2);
    EXPECT_EQ(fixed->pendingVersionId(), "3");
    EXPECT_EQ(fixed->lastFailedDownloadAttempt.dateTime, Engine::DateTime::MinValue())
        << "success clears the pause";
    ScreenChange();
    EXPECT_EQ(fixed->fixedRaces.size(), 2u);
}

TEST_F(RemoteEconomyManagerTest, APointerThatMovesOnDropsThePendingVersion) {
    server.Serve("/fixed-v2.csv", kSheetV2);
    server.Serve("/fixed-v3.csv", kSheetV3);
    Point("2", server.Url("/fixed-v2.csv"));
    ScreenChange();
    FinishDownloads();
    ASSERT_EQ(fixed->pendingVersionId(), "2");

    Point("3", server.Url("/fixed-v3.csv"));
    // A pending version prevents a download only while it is the one the pointer names; with 2
    // pending and 3 wanted, a new download is due.
    EXPECT_TRUE(fixed->needsDownload());
    // Called without a fetch, to see the activation check alone: version 2 no longer matches the
    // pointer, so its data is dropped and version 1 stays live.
    RemoteEconomyManager::ActivatePendingChanges();
    EXPECT_TRUE(Logged(
        Engine::LogType::Log,
        "RemoteEconomy - FixedRaces version was not activated activated because it was the wrong version."));
    EXPECT_EQ(fixed->currentVersionId, "1");
    EXPECT_EQ(fixed->pendingData, nullptr);

    // Dropping the old data doesn't bring in the new, so version 3 needs the full round: one
    // screen change to download it and another to activate it.
    ScreenChange();
    FinishDownloads();
    ScreenChange();
    EXPECT_EQ(fixed->currentVersionId, "3");
    EXPECT_EQ(fixed->fixedRaces.size(), 2u);
}

TEST_F(RemoteEconomyManagerTest, NoDownloadForAnEmptyOrLivePointerOrWithoutAManager) {
    EXPECT_FALSE(fixed->needsDownload()) << "no pointer";
    Point("", server.Url("/fixed-v2.csv"));
    EXPECT_FALSE(fixed->needsDownload()) << "empty version";
    Point("1", server.Url("/fixed-v2.csv"));
    EXPECT_FALSE(fixed->needsDownload()) << "the live version";
    Point("2", "");
    // needsDownload goes by the version and not the URL, so it is true here. The missing URL is
    // noticed when the download is about to start, and is logged without an error.
    EXPECT_TRUE(fixed->needsDownload());
    ScreenChange();
    FinishDownloads();
    EXPECT_TRUE(
        Logged(Engine::LogType::Log, "RemoteEconomy - No URL set for FixedRaces. Skipping download."));

    Point("2", server.Url("/fixed-v2.csv"));
    server.Serve("/fixed-v2.csv", kSheetV2);
    Engine::Destroy(manager->gameObject());
    // A frame is stepped so that the destruction has taken effect before the fetch looks for a
    // manager.
    runtime->StepFrame();
    RemoteEconomyManager::FetchRemoteEconomy(false);
    EXPECT_TRUE(RemoteEconomyManager::synchronizationsInProgress.empty()) << "no manager in the scenes";
    EXPECT_EQ(server.Hits("/fixed-v2.csv"), 0);
}

TEST_F(RemoteEconomyManagerTest, ParseAndApplyChangesTheDataAtOnceButNeverTheVersion) {
    // ParseAndApply skips both the pointer and the pending step, so the data changes at once while
    // the version stays at 1.
    EXPECT_TRUE(fixed->ParseAndApply(kSheetV3));
    EXPECT_EQ(fixed->fixedRaces.size(), 2u);
    EXPECT_EQ(fixed->currentVersionId, "1");
    EXPECT_FALSE(fixed->ParseAndApply(kBrokenSheet));
    EXPECT_TRUE(Logged(Engine::LogType::Error, "Validation of FixedRaces failed!"));
    // The two races from the sheet applied before are still there: a rejected sheet changes
    // nothing.
    EXPECT_EQ(fixed->fixedRaces.size(), 2u);
    // Unlike a rejected download, a rejection here doesn't start the one-hour pause.
    EXPECT_EQ(fixed->lastFailedDownloadAttempt.dateTime, Engine::DateTime::MinValue());
}

TEST_F(RemoteEconomyManagerTest, OnlyHttpsAddressesOnAnAllowedHostAreFetched) {
    // Without the switch the test server's own address is refused, so the sheet it offers must get
    // no request.
    RemoteEconomyManager::allowLoopbackHttp = false;
    server.Serve("/fixed-v2.csv", kSheetV2);
    Point("2", server.Url("/fixed-v2.csv"));
    ScreenChange();
    FinishDownloads();
    EXPECT_EQ(server.Hits("/fixed-v2.csv"), 0);
    EXPECT_TRUE(LoggedContaining(Engine::LogType::Error, "Refused to download csv for FixedRaces version 2"));
    EXPECT_EQ(fixed->pendingData, nullptr);
    EXPECT_EQ(fixed->lastFailedDownloadAttempt.dateTime, Engine::DateTime::MinValue())
        << "counts as a transport failure";

    struct Case {
        const char* url;
        bool loopback;
        bool allowed;
    };
    const Case cases[] = {
        {"https://cdn.pellucor.example/economy/fixed.csv", false, true},
        {"HTTPS://CDN.Pellucor.Example:443/fixed.csv?v=2", false, true},
        {"http://cdn.pellucor.example/fixed.csv", false, false},
        {"https://cdn.pellucor.example.example.org/fixed.csv", false, false},
        {"https://evil.example@cdn.pellucor.example/fixed.csv", false, false},
        {"https://cdn.pellucor.example@evil.example/fixed.csv", false, false},
        {"ftp://cdn.pellucor.example/fixed.csv", false, false},
        {"cdn.pellucor.example/fixed.csv", false, false},
        {"http://127.0.0.1:8080/fixed.csv", false, false},
        {"http://127.0.0.1:8080/fixed.csv", true, true},
        {"http://localhost/fixed.csv", true, true},
        {"http://127.0.0.2/fixed.csv", true, false},
        {"http://[::1]:99/fixed.csv", true, true},
        {"https:///fixed.csv", true, false},
    };
    for (const Case& c : cases) {
        // Set anew for each case, because the switch is static and would otherwise keep the value
        // of the case before.
        RemoteEconomyManager::allowLoopbackHttp = c.loopback;
        EXPECT_EQ(RemoteEconomyManager::IsSheetAddressAllowed(c.url), c.allowed)
            << c.url << " loopback " << c.loopback;
    }
}

}  // namespace
}  // namespace Pellucor::Quarnvane
