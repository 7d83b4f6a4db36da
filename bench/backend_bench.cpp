// The game backend of the local services. 200 simulated clients, each signing in, uploading its
// three records and submitting a score, all at once: throughput and the 99th-percentile latency.
// And on a board of 100,000 scores: one page of 100 and one player's own rank.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <sqlite3.h>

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

struct Services {
    // The HTTP library serves a kept-alive connection on one thread until it closes: one per client.
    explicit Services(const char* tag, int threads = 16)
        : folder(std::filesystem::temp_directory_path() / tag) {
        std::filesystem::remove_all(folder);
        Platform::Server::LocalServicesOptions options;
        options.dataFolder = folder;
        options.threads = threads;
        options.log = [](const std::string&) {};
        services = std::make_unique<Platform::Server::LocalServices>(options);
        ok = services->Start();
    }
    ~Services() {
        services->Stop();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<Platform::Server::LocalServices> services;
    bool ok = false;
};

void TwoHundredClients(benchmark::State& state) {
    Services s("qv-backend-bench-clients", 200);
    if (!s.ok) return state.SkipWithError("cannot start the local services");
    constexpr int kClients = 200;
    const std::string record(6000, 'r');
    std::vector<double> latencies;
    std::mutex mutex;
    int failures = 0, requests = 0, round = 0;
    double seconds = 0;
    for (auto _ : state) {
        ++round;
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                httplib::Client http("127.0.0.1", s.services->port());
                http.set_keep_alive(true);
                http.set_tcp_nodelay(true);
                std::vector<double> mine;
                int failed = 0;
                auto post = [&](const std::string& op, const json& body, const std::string& token) {
                    httplib::Headers headers;
                    if (!token.empty()) headers.emplace("X-Session-Token", token);
                    const auto t0 = std::chrono::steady_clock::now();
                    auto res = http.Post("/backend/" + op, headers, body.dump(), "application/json");
                    mine.push_back(
                        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                            .count());
                    if (!res || res->status != 200) {
                        if (failed == 0)
                            std::fprintf(stderr, "%s: %s\n", op.c_str(),
                                         res ? std::to_string(res->status).c_str()
                                             : httplib::to_string(res.error()).c_str());
                        ++failed;
                        return json();
                    }
                    return json::parse(res->body);
                };
                json session = post(
                    "session/guest",
                    json{{"identifier", "bench-" + std::to_string(round) + "-" + std::to_string(c)}}, "");
                const std::string token = session.is_object() ? session.value("sessionToken", "") : "";
                for (const char* name : {"ProfileData", "UserSettings", "TransactionLog"})
                    post("files/upload",
                         json{{"name", std::string(name) + ".json"}, {"purpose", name}, {"content", record}},
                         token);
                post("scores/submit", json{{"board", "Zone1_NewZealand_01"}, {"score", 60'000'000 + c}},
                     token);
                std::lock_guard lock(mutex);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
                failures += failed;
                requests += static_cast<int>(mine.size());
            });
        for (auto& t : clients) t.join();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (failures) state.SkipWithError("some requests failed");
    std::sort(latencies.begin(), latencies.end());
    state.counters["requests_per_s"] = requests / seconds;
    state.counters["p99_ms"] = latencies[latencies.size() * 99 / 100] / 1000.0;
    state.counters["median_ms"] = latencies[latencies.size() / 2] / 1000.0;
}
BENCHMARK(TwoHundredClients)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A board of 100,000 scores, written straight into the database in one transaction.
struct BigBoard {
    BigBoard() : s("qv-backend-bench-board") {
        if (!s.ok) return;
        httplib::Client http("127.0.0.1", s.services->port());
        auto res = http.Post("/backend/session/guest", R"({"identifier":"reader"})", "application/json");
        if (!res || res->status != 200) return;
        json me = json::parse(res->body);
        token = me["sessionToken"];
        sqlite3* db = nullptr;
        sqlite3_open((s.folder / "backend.sqlite").c_str(), &db);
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
            sqlite3_bind_int64(score, 1, sqlite3_last_insert_rowid(db));
            sqlite3_bind_int64(score, 2, 50'000'000 + (i * 7919LL) % 40'000'000);
            sqlite3_step(score);
            sqlite3_reset(score);
        }
        sqlite3_finalize(player);
        sqlite3_finalize(score);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        middlePlayer = std::to_string(me["playerId"].get<std::int64_t>() + 50'000);
        ready = true;
    }
    Services s;
    std::string token, middlePlayer;
    bool ready = false;
};

BigBoard& Board() {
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
