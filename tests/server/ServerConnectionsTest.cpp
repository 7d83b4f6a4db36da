// The HTTP layer of the local services under hostile clients: connections that trickle a request
// or sit idle must not keep others from being answered and are closed after the quiet spell;
// oversized headers are refused with 431; one address holds only so many connections.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "server/LocalServices.h"
#include "support/TempFolder.h"

using namespace Platform::Server;

namespace {

struct Server {
    explicit Server(unsigned perAddress = 256) {
        LocalServicesOptions o;
        o.dataFolder = folder.Path() / "server";
        o.log = [](const std::string&) {};
        // Two threads: a server that gave each connection a thread would be frozen by two clients.
        o.threads = 2;
        o.connectionTimeoutSeconds = 1;
        o.connectionsPerAddress = perAddress;
        services = std::make_unique<LocalServices>(o);
        EXPECT_TRUE(services->Start());
    }
    TestSupport::TempFolder folder{"qv-server-connections"};
    std::unique_ptr<LocalServices> services;
};

// A connected socket from the given loopback address (all of 127/8 is this machine).
int Connect(int port, const char* from = "127.0.0.1") {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, from, &local.sin_addr);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(fd, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void Send(int fd, const std::string& text) {
    for (std::size_t sent = 0; sent < text.size();) {
        const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;  // the server may close early: what it answered is what counts
        sent += static_cast<std::size_t>(n);
    }
}

// What the server sends until it closes the connection or `wait` passes.
std::string ReadUntilClosed(int fd, std::chrono::milliseconds wait, bool* closed = nullptr) {
    std::string text;
    const auto end = std::chrono::steady_clock::now() + wait;
    if (closed) *closed = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return text;
        char buffer[4096];
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            if (closed) *closed = true;
            return text;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
}

int Health(int port) {
    httplib::Client http("127.0.0.1", port);
    http.set_connection_timeout(2);
    http.set_read_timeout(2);
    auto res = http.Get("/health");
    return res ? res->status : 0;
}

}  // namespace

TEST(ServerConnections, SlowAndIdleClientsNeitherStopOthersNorStayOpen) {
    Server s;
    const int port = s.services->port();
    std::vector<int> held;
    for (int i = 0; i < 100; ++i) {
        const int fd = Connect(port);
        ASSERT_GE(fd, 0);
        // Half sit idle; half start a request and send no more of it, as a byte every few seconds.
        if (i % 2) Send(fd, "POST /backend/session/guest HTTP/1.1\r\nHost: x\r\nContent-Len");
        held.push_back(fd);
    }
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Health(port), 200) << "request " << i;
    // Every held connection is closed by the server after its quiet second, none answered.
    for (int fd : held) {
        bool closed = false;
        const std::string answer = ReadUntilClosed(fd, std::chrono::seconds(10), &closed);
        EXPECT_TRUE(closed);
        EXPECT_EQ(answer.find("200 OK"), std::string::npos);
        ::close(fd);
    }
}

TEST(ServerConnections, OversizedHeadersAreRefusedWith431) {
    Server s;
    const int port = s.services->port();
    std::string manyHeaders;
    for (int i = 0; i < 3000; ++i) manyHeaders += "X-H" + std::to_string(i) + ": v\r\n";
    const struct {
        const char* what;
        std::string headers;
    } cases[] = {
        {"one long line", "X-Long: " + std::string(64 * 1024, 'a') + "\r\n"},
        {"many small headers", manyHeaders},
        {"a large total of medium lines",
         [] {
             std::string h;
             for (int i = 0; i < 40; ++i)
                 h += "X-M" + std::to_string(i) + ": " + std::string(2000, 'm') + "\r\n";
             return h;
         }()},
        // Far past any limit, as an attacker sends it: refused early, the rest never read.
        {"megabytes of header", "X-Huge: " + std::string(8 << 20, 'h') + "\r\n"},
    };
    for (const auto& c : cases) {
        const int fd = Connect(port);
        ASSERT_GE(fd, 0) << c.what;
        Send(fd, "GET /health HTTP/1.1\r\nHost: x\r\n" + c.headers + "\r\n");
        const std::string answer = ReadUntilClosed(fd, std::chrono::seconds(5));
        EXPECT_EQ(answer.rfind("HTTP/1.1 431", 0), 0u) << c.what << ": " << answer.substr(0, 40);
        ::close(fd);
    }
    EXPECT_EQ(Health(port), 200);
}

TEST(ServerConnections, OneAddressHoldsOnlyItsShare) {
    Server s(4);
    const int port = s.services->port();
    std::vector<int> held;
    for (int i = 0; i < 4; ++i) held.push_back(Connect(port, "127.0.0.2"));
    // The fifth from that address is closed unanswered; another address is served as usual.
    const int fifth = Connect(port, "127.0.0.2");
    ASSERT_GE(fifth, 0);
    Send(fifth, "GET /health HTTP/1.1\r\nHost: x\r\n\r\n");
    EXPECT_EQ(ReadUntilClosed(fifth, std::chrono::seconds(5)).find("200 OK"), std::string::npos);
    ::close(fifth);
    EXPECT_EQ(Health(port), 200);
    for (int fd : held) ::close(fd);
}
