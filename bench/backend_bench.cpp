// The game backend of the local services. 1,000 simulated clients, each signing in, uploading its
// three records, submitting a score and asking the server time, all at once, alone and beside 100
// idle and slow connections: failures, throughput and the 99th-percentile latencies.
// And on a board of 100,000 scores: one page of 100 and one player's own rank.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "server/BackendDatabase.h"
#include "server/LocalServices.h"

namespace {

using nlohmann::json;

// Starts the game backend from the benchmark process and loads it over loopback HTTP. `Services`
// owns one server and its scratch folder. `Clients` starts one for a whole run, opens the idle
// connections, lets one thread per client send six requests in turn, and merges their timings into
// the counters. The two board benchmarks share one `BigBoard`, which signs in a reader over HTTP
// and then fills the tables through a second SQLite connection while the server is up. A failed
// start or an answer other than 200 ends in an error instead of a result.
struct Services {
    // The folder is emptied first so that leftovers of an aborted run cannot change the result.
    // Two living instances must not share a tag, since the second would delete the folder under
    // the first.
    explicit Services(const char* tag) : folder(std::filesystem::temp_directory_path() / tag) {
        std::filesystem::remove_all(folder);
        Platform::Server::LocalServicesOptions options;
        options.dataFolder = folder;
        options.log = [](const std::string&) {};
        services = std::make_unique<Platform::Server::LocalServices>(options);
        ok = services->Start();
    }
    ~Services() {
        // The server stops before its folder is deleted, because its database file lies in there.
        services->Stop();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<Platform::Server::LocalServices> services;
    bool ok = false;
};

// A loopback address of its own for every 20 clients, as players behind separate addresses:
// the server caps the connections of one address.
std::string ClientAddress(int client, int block) {
    return "127." + std::to_string(block) + "." + std::to_string(1 + client / 20 / 250) + "." +
           std::to_string(1 + client / 20 % 250);
}

// Connections that hold a slot and send nothing more: half never send, half stop mid-request.
std::vector<int> HoldConnections(int port, int count) {
    std::vector<int> held;
    for (int i = 0; i < count; ++i) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{}, server{};
        local.sin_family = server.sin_family = AF_INET;
        // Binding before the connect sets the source address the server sees; the local port stays
        // 0, so the system picks a free one. Block 2 keeps these connections off the addresses of
        // the real clients, which use block 1.
        inet_pton(AF_INET, ClientAddress(i, 2).c_str(), &local.sin_addr);
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
        server.sin_port = htons(static_cast<std::uint16_t>(port));
        if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
            ::close(fd);
            continue;
        }
        if (i % 2) {
            // The text breaks off inside a header name, so the request never becomes complete.
            const char partial[] = "POST /backend/session/guest HTTP/1.1\r\nHost: x\r\nContent-Le";
            ::send(fd, partial, sizeof partial - 1, MSG_NOSIGNAL);
        }
        held.push_back(fd);
    }
    // Connections that failed are left out, so the result can be shorter than `count`. The
    // descriptors are the caller's to close.
    return held;
}

// Sorts the caller's vector in place and turns microseconds into milliseconds. The index is
// rounded down: 15,000 values at 99 percent give index 14,850. `percent` must stay below 100,
// which would index one past the end.
double Percentile(std::vector<double>& values, int percent) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() * percent / 100] / 1000.0;
}

// Every client at once, on a connection of its own: a guest sign-in, three records uploaded, a
// score submitted and the server time asked; `held` idle and slow connections stay open all along.
void Clients(benchmark::State& state, int clients, int held) {
    Services s("qv-backend-bench-clients");
    if (!s.ok) return state.SkipWithError("cannot start the local services");
    const std::string record(6000, 'r');
    std::vector<double> latencies, serverTime;
    std::mutex mutex;
    int failures = 0, requests = 0, round = 0;
    double seconds = 0;
    for (auto _ : state) {
        // Keeps identifiers apart between iterations: client 7 signs in as bench-1-7 in the first
        // and as bench-2-7 in the second.
        ++round;
        std::vector<int> holding = HoldConnections(s.services->port(), held);
        if (static_cast<int>(holding.size()) != held) return state.SkipWithError("cannot hold connections");
        // The clock starts once the idle connections stand and is read before they are closed, so
        // the throughput covers only the clients and their threads.
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> threads;
        // The thread copies `c`, which the loop goes on changing. What it captures by reference
        // stays alive because every thread is joined within the iteration.
        for (int c = 0; c < clients; ++c)
            threads.emplace_back([&, c] {
                httplib::Client http("127.0.0.1", s.services->port());
                http.set_interface(ClientAddress(c, 1));
                http.set_keep_alive(true);
                http.set_tcp_nodelay(true);
                http.set_connection_timeout(30);
                http.set_read_timeout(30);
                std::vector<double> mine, mineTime;
                int failed = 0;
                // Stores the latency before looking at the result, so failed requests count in the
                // percentiles and the throughput too. A failure returns a null JSON value; a
                // client prints its first one and only counts the rest.
                auto post = [&](const std::string& path, const std::string& body, const std::string& token,
                                const char* type, std::vector<double>& into) {
                    httplib::Headers headers;
                    if (!token.empty()) headers.emplace("X-Session-Token", token);
                    const auto t0 = std::chrono::steady_clock::now();
                    auto res = http.Post(path, headers, body, type);
                    into.push_back(
                        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                            .count());
                    if (!res || res->status != 200) {
                        if (failed == 0)
                            std::fprintf(stderr, "%s: %s\n", path.c_str(),
                                         res ? std::to_string(res->status).c_str()
                                             : httplib::to_string(res.error()).c_str());
                        ++failed;
                        return json();
                    }
                    return json::parse(res->body, nullptr, false);
                };
                auto backend = [&](const std::string& op, const json& body, const std::string& token) {
                    return post("/backend/" + op, body.dump(), token, "application/json", mine);
                };
                json session = backend(
                    "session/guest",
                    json{{"identifier", "bench-" + std::to_string(round) + "-" + std::to_string(c)}}, "");
                // After a failed sign-in the token is empty and `post` leaves out the session
                // header. The client still sends its other requests, so the load stays at six per
                // client.
                const std::string token = session.is_object() ? session.value("sessionToken", "") : "";
                for (const char* name : {"ProfileData", "UserSettings", "TransactionLog"})
                    backend(
                        "files/upload",
                        json{{"name", std::string(name) + ".json"}, {"purpose", name}, {"content", record}},
                        token);
                backend("scores/submit", json{{"board", "Zone1_NewZealand_01"}, {"score", 60'000'000 + c}},
                        token);
                const json envelope = {{"version", "1"},
                                       {"game", "quarnvane"},
                                       {"gameVersion", "1"},
                                       {"platform", "bench"},
                                       {"data", ""}};
                post("/pellunet/getservertime", "json=" + envelope.dump(), "",
                     "application/x-www-form-urlencoded", mineTime);
                // The timings are merged once, after the last request, so waiting for the mutex
                // does not enter any latency.
                std::lock_guard lock(mutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
                serverTime.insert(serverTime.end(), mineTime.begin(), mineTime.end());
                failures += failed;
                requests += static_cast<int>(mine.size() + mineTime.size());
            });
        for (auto& t : threads) t.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (int fd : holding) ::close(fd);
    }
    state.counters["failed"] = failures;
    state.counters["requests_per_s"] = requests / seconds;
    state.counters["median_ms"] = [&] {
        std::vector<double> copy = latencies;
        return Percentile(copy, 50);
    }();
    state.counters["p99_ms"] = Percentile(latencies, 99);
    state.counters["server_time_p99_ms"] = Percentile(serverTime, 99);
    // A single failed request marks the whole run as an error, so that a fast but incomplete run
    // does not pass for a result.
    if (failures) state.SkipWithError("some requests failed");
}

void ThousandClients(benchmark::State& state) {
    Clients(state, 1000, 0);
}
// Wall time is what counts here: this thread spends most of a round waiting in `join`, and its CPU
// time would miss the requests.
BENCHMARK(ThousandClients)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void ThousandClientsBeside100SlowAndIdle(benchmark::State& state) {
    Clients(state, 1000, 100);
}
BENCHMARK(ThousandClientsBeside100SlowAndIdle)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A board of 100,000 scores, written straight into the database in one transaction.
struct BigBoard {
    BigBoard() : s("qv-backend-bench-board") {
        if (!s.ok) return;
        httplib::Client http("127.0.0.1", s.services->port());
        // The reader signs in first, into an empty database, so its player id comes just before
        // those of the rows inserted below; `middlePlayer` relies on this.
        auto res = http.Post("/backend/session/guest", R"({"identifier":"reader"})", "application/json");
        if (!res || res->status != 200) return;
        json me = json::parse(res->body);
        token = me["sessionToken"];
        sqlite3* db = nullptr;
        sqlite3_open((s.folder / "backend.sqlite").c_str(), &db);
        // Without one transaction around them, SQLite would commit each of the 200,000 inserts on
        // its own, which is far slower.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* player = nullptr;
        sqlite3_stmt* score = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO players(identity, public_id, name, created_ms) VALUES(?, '', ?, 0)",
                           -1, &player, nullptr);
        sqlite3_prepare_v2(db,
                           "INSERT INTO scores(board, player_id, score, updated_ms) VALUES('track', ?, ?, 0)",
                           -1, &score, nullptr);
        for (int i = 0; i < 100'000; ++i) {
            const std::string identity = "guest:board-" + std::to_string(i);
            const std::string name = "P" + std::to_string(i);
            sqlite3_bind_text(player, 1, identity.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(player, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(player);
            sqlite3_reset(player);
            // Has to be read between the two steps: it is the id of the player just inserted, and
            // the score insert on the same connection replaces it.
            sqlite3_bind_int64(score, 1, sqlite3_last_insert_rowid(db));
            // Scatters the scores from 50,000,000 up to below 90,000,000: player 5051 gets
            // 89,998,869 and player 5052 wraps round to 50,006,788. No two are equal, as 7919 and
            // 40,000,000 share no factor.
            sqlite3_bind_int64(score, 2, 50'000'000 + (i * 7919LL) % 40'000'000);
            sqlite3_step(score);
            sqlite3_reset(score);
        }
        sqlite3_finalize(player);
        sqlite3_finalize(score);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        // The middle by insertion, not by score: if the reader has id 1, this is id 50,001, the
        // player named P49999 with 85,942,081 points.
        middlePlayer = std::to_string(me["playerId"].get<std::int64_t>() + 50'000);
        ready = true;
    }
    Services s;
    std::string token, middlePlayer;
    bool ready = false;
};

BigBoard& Board() {
    // Filled on the first call and kept until the program ends, so both benchmarks and the
    // library's repeated calls of them use the same board.
    static BigBoard board;
    return board;
}

void PageOf100On100kScores(benchmark::State& state) {
    BigBoard& b = Board();
    if (!b.ready) return state.SkipWithError("cannot fill the board");
    httplib::Client http("127.0.0.1", b.s.services->port());
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    const httplib::Headers headers{{"X-Session-Token", b.token}};
    // Asks for entries from 49,900 on, so the page lies about halfway down the board and not at
    // its top.
    const std::string body = R"({"board":"track","count":100,"start":49900})";
    for (auto _ : state) {
        auto res = http.Post("/backend/scores/list", headers, body, "application/json");
        if (!res || res->status != 200) return state.SkipWithError("the page failed");
        benchmark::DoNotOptimize(res->body.size());
    }
}
BENCHMARK(PageOf100On100kScores)->Unit(benchmark::kMillisecond)->UseRealTime();

void OwnRankOn100kScores(benchmark::State& state) {
    BigBoard& b = Board();
    if (!b.ready) return state.SkipWithError("cannot fill the board");
    httplib::Client http("127.0.0.1", b.s.services->port());
    http.set_keep_alive(true);
    http.set_tcp_nodelay(true);
    const httplib::Headers headers{{"X-Session-Token", b.token}};
    const std::string body = json{{"board", "track"}, {"memberId", b.middlePlayer}}.dump();
    for (auto _ : state) {
        auto res = http.Post("/backend/scores/rank", headers, body, "application/json");
        if (!res || res->status != 200) return state.SkipWithError("the rank failed");
        benchmark::DoNotOptimize(res->body.size());
    }
}
BENCHMARK(OwnRankOn100kScores)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
