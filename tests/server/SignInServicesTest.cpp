// The local sign-in services: an account is bound to the device secret of its first sign-in,
// Apple authorization codes hold once, and the data folder is the owner's alone.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "server/BackendDatabase.h"
#include "server/LocalServices.h"
#include "support/TempFolder.h"

using nlohmann::json;
using namespace Platform::Server;

namespace {

// Members are destroyed in reverse order: the client goes first, then the services, and the
// temporary folder last, so the services are gone before the folder they write to. The folder is
// also built before the constructor body runs, which needs its path.
struct Server {
    explicit Server(bool testAccounts = false) {
        LocalServicesOptions o;
        // A subfolder that nothing here creates, so making it, and choosing its permissions, is
        // left to the services. The folder mode test relies on this.
        o.dataFolder = folder.Path() / "data";
        o.testAccounts = testAccounts;
        o.log = [](const std::string&) {};
        services = std::make_unique<LocalServices>(o);
        EXPECT_TRUE(services->Start());
        client = std::make_unique<httplib::Client>("127.0.0.1", services->port());
    }
    // Status 0 with a null body means that no HTTP response arrived, which no expected status
    // matches. The parse runs with exceptions off, so a body that isn't JSON comes back as a
    // discarded value and the status can still be checked.
    std::pair<int, json> Post(const std::string& path, const json& body) {
        auto res = client->Post(path, body.dump(), "application/json");
        if (!res) return {0, json()};
        return {res->status, json::parse(res->body, nullptr, false)};
    }
    TestSupport::TempFolder folder{"qv-signin"};
    std::unique_ptr<LocalServices> services;
    std::unique_ptr<httplib::Client> client;
};

const std::string kMine = "secret-of-this-device-0123456789";
const std::string kOther = "secret-of-another-device-987654";

}  // namespace

TEST(SignInServices, AnAccountBelongsToTheDeviceThatMadeIt) {
    Server s;
    // Both services get the same account name and secret, so the first sign-in at each must
    // succeed whether or not they share the binding.
    for (const char* service : {"/google/signin", "/apple/authorize"}) {
        auto [made, first] = s.Post(service, {{"account", "alice"}, {"secret", kMine}});
        ASSERT_EQ(made, 200) << service;
        const struct {
            const char* what;
            json body;
            int status;
        } cases[] = {
            {"the same device", {{"account", "alice"}, {"secret", kMine}}, 200},
            {"another device", {{"account", "alice"}, {"secret", kOther}}, 403},
            {"no secret", {{"account", "alice"}}, 400},
            {"a secret too short to guard anything", {{"account", "alice"}, {"secret", "1"}}, 400},
        };
        // The cases run after the binding sign-in, and their order matters little, since a refused
        // attempt must not change the binding. A well-formed but wrong secret gives 403, while a
        // missing or too short one gives 400.
        for (const auto& c : cases) {
            auto [status, body] = s.Post(service, c.body);
            EXPECT_EQ(status, c.status) << service << ": " << c.what;
            if (status == 200) {
                // The nested lookups take the id from "userId" or, failing that, from "user", so
                // one comparison serves both services' replies. It runs only on status 200,
                // because value() throws on JSON that is not an object.
                EXPECT_EQ(body.value("userId", body.value("user", "")),
                          first.value("userId", first.value("user", "")));
            }
        }
    }
    // A test server keeps the open form.
    Server open(true);
    // With testAccounts set, no secret is needed, and the repeat sign-in must pass as well as the
    // first.
    EXPECT_EQ(open.Post("/google/signin", {{"account", "bob"}}).first, 200);
    EXPECT_EQ(open.Post("/google/signin", {{"account", "bob"}}).first, 200);
}

TEST(SignInServices, AnAppleAuthorizationCodeHoldsOnce) {
    Server s;
    auto [status, credential] = s.Post("/apple/authorize", {{"account", "carol"}, {"secret", kMine}});
    ASSERT_EQ(status, 200);
    // The conversion to string throws if the reply has no code, so the test ends here instead of
    // sending an empty one.
    const std::string code = credential["authorizationCode"];
    EXPECT_EQ(s.Post("/apple/verify", {{"authorizationCode", code}}).first, 200);
    EXPECT_EQ(s.Post("/apple/verify", {{"authorizationCode", code}}).first, 401);
    // A fresh code from a quick login starts one backend session, and only one.
    const std::string fresh = s.Post("/apple/quick", {{"deviceCredential", credential["deviceCredential"]}})
                                  .second["authorizationCode"];
    // The backend session uses up the code just as /apple/verify does, so the same code sent again
    // gets 401.
    EXPECT_EQ(s.Post("/backend/session/apple", {{"authorizationCode", fresh}}).first, 200);
    EXPECT_EQ(s.Post("/backend/session/apple", {{"authorizationCode", fresh}}).first, 401);
}

// Made under the test's own umask (022 as a rule), so only the server's own modes count.
TEST(SignInServices, TheDataFolderAndEveryFileInItAreTheOwners) {
    Server s;
    // Both requests come before the folder is listed, so that what they cause to be written is
    // there. The server must also stay alive until then: SQLite normally removes the -wal and -shm
    // files when the last connection closes.
    ASSERT_EQ(s.Post("/google/signin", {{"account", "dave"}, {"secret", kMine}}).first, 200);
    ASSERT_EQ(s.Post("/backend/session/guest", {{"identifier", "dave-device"}}).first, 200);
    const auto folder = s.folder.Path() / "data";
    auto mode = [](const std::filesystem::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        // The mask drops the file type bits, so a regular file's 0100600 compares as 0600. If stat
        // fails, the zeroed struct gives mode 0, which matches neither expectation.
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(folder), 0700u);
    std::vector<std::string> names;
    // The listing does not descend, and it expects 0600 of each entry, so a subfolder with mode
    // 0700 would fail here too.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename());
        EXPECT_EQ(mode(entry.path()), 0600u) << entry.path().filename();
    }
    // The loop above would pass on an empty folder; requiring these names proves that the files
    // were really there to be checked.
    for (const char* expected :
         {"backend.sqlite", "backend.sqlite-wal", "backend.sqlite-shm", "accounts.json"})
        EXPECT_NE(std::find(names.begin(), names.end(), expected), names.end()) << expected;
}

TEST(SignInServices, ADataPathNamingAFileIsRefused) {
    TestSupport::TempFolder folder{"qv-data-file"};
    std::ofstream(folder.Path() / "plain.txt") << "not a folder";
    LocalServicesOptions o;
    o.dataFolder = folder.Path() / "plain.txt";
    o.log = [](const std::string&) {};
    // Built directly rather than through Server, whose constructor expects Start to succeed.
    LocalServices services(o);
    std::string error;
    EXPECT_FALSE(services.Start(&error));
    EXPECT_NE(error.find("is not a folder"), std::string::npos) << error;
}

// Boards read once are kept for fast ranks, but only so many: a client naming ever new boards
// cannot grow the server without end, and a board read again after leaving ranks as before.
TEST(BackendRankCache, KeepsABoundedNumberOfBoards) {
    TestSupport::TempFolder folder{"qv-rank-cache"};
    BackendDatabase db(folder.Path() / "backend.sqlite");
    ASSERT_TRUE(db.Open(nullptr));
    const BackendSession a = db.StartSession("guest:a", false, 1), b = db.StartSession("guest:b", false, 1);
    // Lower scores rank higher: 500 against 400 puts the first player second.
    db.SubmitScore("track_first", a.player.id, 500, "", 1);
    db.SubmitScore("track_first", b.player.id, 400, "", 1);
    ASSERT_EQ(db.Entry("track_first", a.player.id)->rank, 2);
    // Each page read names a board that has no scores, so even empty boards must count towards the
    // limit checked next.
    for (int i = 0; i < 1000; ++i) db.Page("empty_" + std::to_string(i), 10, 0);
    EXPECT_LE(db.CachedBoards(), BackendDatabase::kCachedBoards);
    // Improving 500 to 300 must swap the two ranks. A rank taken from the board as it was first
    // read would still put this player second.
    db.SubmitScore("track_first", a.player.id, 300, "", 2);
    EXPECT_EQ(db.Entry("track_first", a.player.id)->rank, 1);
    EXPECT_EQ(db.Entry("track_first", b.player.id)->rank, 2);
}
