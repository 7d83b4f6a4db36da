#pragma once
// The server's own view of HTTP: a request read whole, the answer a handler writes, and the
// routes that pick a handler by method and path. The services see only these; the HTTP library
// stays inside HttpServer.cpp.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Server {

struct HttpRequest {
    std::string method, path, body;
    std::vector<std::pair<std::string, std::string>> headers;
    // matches[0] the path; matches[1] the rest of it after a prefix route's prefix.
    std::vector<std::string> matches;

    // The header's value ("" when absent); names compare without case.
    std::string Header(const std::string& name) const;
    // A field of an url-encoded or multipart form body (a file part counts as a field).
    std::optional<std::string> FormField(const std::string& name) const;
};

struct HttpResponse {
    int status = 200;
    std::string body, contentType = "application/json";
    void SetContent(std::string content, std::string type) {
        body = std::move(content);
        contentType = std::move(type);
    }
};

using HttpHandler = std::function<void(const HttpRequest&, HttpResponse&)>;

class HttpRoutes {
public:
    // Exactly this path.
    void Get(std::string path, HttpHandler handler) {
        Add("GET", std::move(path), false, std::move(handler));
    }
    void Post(std::string path, HttpHandler handler) {
        Add("POST", std::move(path), false, std::move(handler));
    }
    // Every path under the prefix; the rest of the path is the request's matches[1].
    void PostUnder(std::string prefix, HttpHandler handler) {
        Add("POST", std::move(prefix), true, std::move(handler));
    }
    // The handler for the request, with its matches filled; null when no route takes it.
    const HttpHandler* Find(HttpRequest& request) const;

private:
    struct Route {
        std::string method, path;
        bool prefix;
        HttpHandler handler;
    };
    void Add(const char* method, std::string path, bool prefix, HttpHandler handler) {
        routes_.push_back({method, std::move(path), prefix, std::move(handler)});
    }
    std::vector<Route> routes_;
};

}  // namespace Platform::Server
