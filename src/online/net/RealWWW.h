#pragma once
// The exchange over the engine's HTTP request. Every request ends within kTimeout: a server that
// never answers completes it with a timeout error instead of stalling its callers.
#include <chrono>
#include <memory>

#include "engine/io/HttpForm.h"
#include "engine/io/HttpRequest.h"
#include "online/net/IWWW.h"

namespace Pellucor::Net {

class RealWWW : public IWWW {
public:
    static constexpr std::chrono::milliseconds kTimeout{12'000};
    // The timeout of new requests (tests shorten it).
    static inline std::chrono::milliseconds timeout = kTimeout;

    explicit RealWWW(const std::string& url);                       // GET
    RealWWW(const std::string& url, const Engine::HttpForm& form);  // POST of the form

    std::string text() const override;
    std::string error() const override;
    std::string url() const override;
    bool isDone() const override;
    std::vector<std::uint8_t> bytes() const override;
    std::map<std::string, std::string> responseHeaders() const override;
    Engine::HttpRequest& www() { return *request_; }

    // The characters a URI does not allow, percent-encoded; reserved ones and '%' are kept.
    static std::string EscapeUri(const std::string& url);

private:
    void Send();
    std::unique_ptr<Engine::HttpRequest> request_;
};

}  // namespace Pellucor::Net
