// The local services answering server-time requests: 1,000 requests from 50 concurrent clients,
// each posting the game's envelope; reports the median and the 99th-percentile latency.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "server/LocalServices.h"

namespace {

// The server runs 16 workers. A kept-alive connection holds its worker for up to five requests, so
// the clients beyond 16 wait in the queue: that wait is the 99th percentile.
void ServerTime1000From50Clients(benchmark::State& state) {
    const auto folder = std::filesystem::temp_directory_path() / "qv-server-bench";
    Platform::Server::LocalServicesOptions options;
    options.dataFolder = folder;
    options.threads = 16;
    options.log = [](const std::string&) {};
    Platform::Server::LocalServices services(options);
    if (!services.Start()) {
        state.SkipWithError("cannot start the local services");
        return;
    }
    const std::string envelope =
        R"({"version":"1.0","game":"dv-release","gameVersion":"1.0.0","platform":"android","data":{}})";
    constexpr int kClients = 50, kRequests = 1000;
    std::vector<double> latencies;
    std::atomic<int> retries{0};
    for (auto _ : state) {
        std::vector<std::vector<double>> perClient(kClients);
        std::atomic<int> next{0}, failures{0};
        std::vector<std::thread> clients;
        for (int c = 0; c < kClients; ++c)
            clients.emplace_back([&, c] {
                httplib::Client http("127.0.0.1", services.port());
                http.set_keep_alive(true);
                http.set_tcp_nodelay(true);  // as the game's HTTP client does
                while (next.fetch_add(1) < kRequests) {
                    const auto start = std::chrono::steady_clock::now();
                    httplib::Result res =
                        http.Post("/pellunet/getservertime%20", httplib::Params{{"json", envelope}});
                    // A kept-alive connection that the server closed as the request went out is
                    // opened again once, as the game's HTTP client does.
                    if (!res && res.error() == httplib::Error::Read) {
                        ++retries;
                        res = http.Post("/pellunet/getservertime%20", httplib::Params{{"json", envelope}});
                    }
                    const auto end = std::chrono::steady_clock::now();
                    if (!res || res->status != 200) ++failures;
                    perClient[c].push_back(std::chrono::duration<double, std::micro>(end - start).count());
                }
            });
        for (auto& t : clients) t.join();
        if (failures) state.SkipWithError("some requests failed");
        for (auto& l : perClient) latencies.insert(latencies.end(), l.begin(), l.end());
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["median_us"] = latencies[latencies.size() / 2];
        state.counters["p99_us"] = latencies[latencies.size() * 99 / 100];
        state.counters["reopened"] = retries.load();
    }
    services.Stop();
    std::filesystem::remove_all(folder);
}
BENCHMARK(ServerTime1000From50Clients)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
