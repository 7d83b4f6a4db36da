#pragma once
// Sends GET and POST requests with parameters and keeps the outstanding ones until a Poll completes
// them: one per Poll, the newest finished one first, so callbacks always run on the main thread
// inside the caller's poll.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "core/BuildInfo.h"
#include "engine/io/HttpForm.h"
#include "online/net/IWWW.h"

namespace Pellucor::Net {

// A parameter's value: none, text, or bytes (POST only).
using ParameterValue = std::variant<std::monostate, std::string, std::vector<std::uint8_t>>;
using Parameters = std::vector<std::pair<std::string, ParameterValue>>;

class HTTPRequestHandler : public Pollable {
public:
    enum class Method { GET = 0, POST = 1 };
    using HTTPResponseDelegate = std::function<void(IWWW& www, bool success)>;
    struct RequestData {
        std::shared_ptr<IWWW> www;
        HTTPResponseDelegate onFinish;
    };
    // The exchange classes new requests use.
    enum class WWWType { Real, Testing, BadResponseBody, InternalServerError };

    void SendRequest(Method method, const std::string& url, const Parameters* parameters,
                     HTTPResponseDelegate onFinish, bool ignoreCache);
    void Poll() override;

    // Percent-encodes the address and appends the parameters as its query; bytes raise
    // std::invalid_argument "Cannot send binary data in GET request".
    static std::string AppendQueryString(const std::string& url, const Parameters* parameters);
    static std::shared_ptr<IWWW> InstantiateWWW(const std::string& url, const Engine::HttpForm* form);
    static std::shared_ptr<IWWW> latestWww();
    // The last request's parameters, kept only while a test double is selected.
    static std::optional<Parameters> latestParameters();
#if !(defined(QV_BUILD_TYPE_Release) && QV_BUILD_TYPE_Release)
    // Selects the exchange class for new requests and clears latestWww. Not in Release builds.
    static void SetWWWType(WWWType type);
#endif
    static WWWType wwwType();

    const std::vector<RequestData>& outstandingRequests() const {
        return outstandingRequests_;
    }

private:
    std::vector<RequestData> outstandingRequests_;
};

}  // namespace Pellucor::Net
