#pragma once
// One HTTP request over libcurl. Build it, Send() it, and HttpClient::Poll() (called once per frame
// on the main thread) moves it along without blocking and completes it; the completion callback
// runs inside Poll. Every request has a timeout (30 s unless set). All calls on the main thread.
// Destroying a pending request cancels it without a callback.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/io/HttpForm.h"

namespace Engine {

enum class HttpResult {
    InProgress,
    Success,
    ConnectionError,      // no answer: refused, unreachable, timed out, aborted
    ProtocolError,        // an answer with HTTP status >= 400; the body is still readable
    DataProcessingError,  // the answer could not be taken in (too large, bad encoding)
};

const char* HttpResultName(HttpResult result);

class HttpRequest {
public:
    using Callback = std::function<void(HttpRequest&)>;
    using Header = std::pair<std::string, std::string>;
    static constexpr std::chrono::milliseconds kDefaultTimeout{30'000};
    // The largest answer taken in. The game's largest real answer is a cloud-save download: a record
    // of at most 256 KiB, escaped into its JSON answer (at most six bytes for one at worst); larger
    // answers end as DataProcessingError before they cost memory.
    static constexpr std::size_t kMaxResponseBytes = 4u << 20;

    static std::unique_ptr<HttpRequest> Get(std::string url);
    static std::unique_ptr<HttpRequest> Post(std::string url, HttpForm form);
    static std::unique_ptr<HttpRequest> Post(std::string url, std::string body, std::string contentType);

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    // Before Send. False for an empty name, or a name or value that could break the header block.
    bool SetRequestHeader(std::string name, std::string value);
    // Whole-request limit; zero or less means the default.
    void SetTimeout(std::chrono::milliseconds timeout);
    std::chrono::milliseconds Timeout() const;
    // Before Send. Redirects are followed (at most 10) unless switched off; a request that must
    // stay on the address it was checked for switches them off and sees a 3xx as an HTTP error.
    void SetFollowRedirects(bool follow);

    // Starts the request; a request is sent once. A request that cannot even start completes with
    // ConnectionError at the next Poll.
    void Send(Callback onComplete = {});
    // Stops a pending request: it completes with ConnectionError "Request aborted" and the callback
    // runs at the next Poll.
    void Abort();

    const std::string& Url() const;
    const std::string& Method() const;
    bool IsDone() const;
    HttpResult Result() const;
    long ResponseCode() const;  // 0 when no answer came
    const std::string& Text() const;
    std::span<const std::uint8_t> Data() const;
    const std::string& Error() const;
    // Header lookup ignores case; the first of repeated headers. Only the final answer of a redirect chain.
    std::optional<std::string> GetResponseHeader(std::string_view name) const;
    const std::vector<Header>& ResponseHeaders() const;

private:
    friend class HttpClient;
    struct Impl;

    HttpRequest(std::string method, std::string url);
    void Finish(int curlCode);  // from Poll: the transfer ended
    void Complete(HttpResult result, std::string error);
    void RunCallback();

    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
