/*
 * Turns parameters into a GET address or a POST form, starts the exchange and reports its end
 * through a callback. SendRequest queues each exchange in the handler's own list, and Poll takes
 * finished ones out, so a handler that is not polled never calls back. The selected exchange
 * class, the latest exchange and the random generator are shared by all handlers in one static
 * object, so switching the class affects each of them.
 */
#include "online/net/HTTPRequestHandler.h"

#include <cctype>
#include <random>
#include <stdexcept>

#include "core/logging/Log.h"
#include "online/net/RealWWW.h"
#include "online/net/TestWWW.h"

namespace Pellucor::Net {

using Pellucor::Log;

namespace {

struct Shared {
    HTTPRequestHandler::WWWType type = HTTPRequestHandler::WWWType::Real;
    std::shared_ptr<IWWW> latestWww;
    std::optional<Parameters> latestParameters;
    std::minstd_rand random{std::random_device{}()};
};

// The function-local static is built on first use, so it does not depend on the initialization
// order of other globals.
Shared& S() {
    static Shared shared;
    return shared;
}

// RFC 3986 unreserved characters stay; everything else is percent-encoded.
std::string EscapeDataString(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type matters: bytes from 0x80 up would be negative in a signed char and break
    // both isalnum and the table index. A space (0x20) becomes "%20", and a two-byte UTF-8 letter
    // becomes two such groups.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Both bounds are inclusive, so name and value each get three digits, as in "cb417=803". A changed
// address keeps a cache from answering with a stored response.
std::pair<std::string, std::string> CacheBuster() {
    std::uniform_int_distribution<int> number(100, 998);
    return {"cb" + std::to_string(number(S().random)), std::to_string(number(S().random))};
}

}  // namespace

std::string HTTPRequestHandler::AppendQueryString(const std::string& url, const Parameters* parameters) {
    std::string address = RealWWW::EscapeUri(url);
    if (!parameters || parameters->empty()) return address;
    // Continues an existing query: "/list" goes on with "?", "/list?x=1" with "&".
    address += address.find('?') == std::string::npos ? "?" : "&";
    bool first = true;
    for (const auto& [key, value] : *parameters) {
        if (std::holds_alternative<std::vector<std::uint8_t>>(value))
            throw std::invalid_argument("Cannot send binary data in GET request");
        if (!first) address += "&";
        first = false;
        // A parameter without a value is still sent, as "key=".
        const std::string* text = std::get_if<std::string>(&value);
        address += EscapeDataString(key) + "=" + (text ? EscapeDataString(*text) : std::string());
    }
    return address;
}

std::shared_ptr<IWWW> HTTPRequestHandler::InstantiateWWW(const std::string& url,
                                                         const Engine::HttpForm* form) {
    switch (S().type) {
#if !(defined(QV_BUILD_TYPE_Release) && QV_BUILD_TYPE_Release)
        case WWWType::Testing:
            return std::make_shared<TestingWWW>(url);
        case WWWType::BadResponseBody:
            return std::make_shared<BadResponseBodyWWW>(url);
        case WWWType::InternalServerError:
            return std::make_shared<InternalServerErrorWWW>(url);
#endif
        // Real requests end up here, and in Release builds every type does, since the other cases
        // are not compiled. A null form selects the constructor without a body.
        default:
            return form ? std::make_shared<RealWWW>(url, *form) : std::make_shared<RealWWW>(url);
    }
}

std::shared_ptr<IWWW> HTTPRequestHandler::latestWww() {
    return S().latestWww;
}

std::optional<Parameters> HTTPRequestHandler::latestParameters() {
    return S().latestParameters;
}

HTTPRequestHandler::WWWType HTTPRequestHandler::wwwType() {
    return S().type;
}

#if !(defined(QV_BUILD_TYPE_Release) && QV_BUILD_TYPE_Release)
void HTTPRequestHandler::SetWWWType(WWWType type) {
    S().type = type;
    S().latestWww.reset();
    if (type == WWWType::Real) S().latestParameters.reset();
}
#endif

// parameters are read during this call only, so the caller's object may go away once it returns.
void HTTPRequestHandler::SendRequest(Method method, const std::string& url, const Parameters* parameters,
                                     HTTPResponseDelegate onFinish, bool ignoreCache) {
    std::optional<std::pair<std::string, std::string>> buster;
    if (ignoreCache) buster = CacheBuster();
    std::shared_ptr<IWWW> www;
    if (method == Method::GET) {
        std::string address = url;
        // The cache buster joins the address before the parameters, which then find a "?" and
        // continue with "&": "/list" becomes "/list?cb417=803&a=1".
        if (buster)
            address +=
                (url.find('?') == std::string::npos ? "?" : "&") + buster->first + "=" + buster->second;
        try {
            address = AppendQueryString(address, parameters);
        } catch (const std::invalid_argument& e) {
            // Bytes in a GET end the call before anything is created or queued, so onFinish does
            // not run.
            Log::Error(std::string("Request not sent due to: ") + e.what());
            return;
        }
        www = InstantiateWWW(address, nullptr);
    } else {
        Engine::HttpForm form;
        if (parameters) {
            // Unlike in a GET, a parameter without a value matches neither branch and is left out
            // of the form.
            for (const auto& [key, value] : *parameters) {
                if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value))
                    form.AddBinaryData(key, std::span<const std::uint8_t>(*bytes));
                else if (const auto* text = std::get_if<std::string>(&value))
                    form.AddField(key, *text);
            }
        }
        if (buster) form.AddField(buster->first, buster->second);
        www = InstantiateWWW(url, &form);
    }
    S().latestWww = www;
    outstandingRequests_.push_back({www, std::move(onFinish)});
    if (parameters && S().type != WWWType::Real) S().latestParameters = *parameters;
}

void HTTPRequestHandler::Poll() {
    // Walks from the back; with three requests of which the first two are finished, this Poll
    // completes the second and the next Poll the first.
    for (std::size_t i = outstandingRequests_.size(); i-- > 0;) {
        IWWW& www = *outstandingRequests_[i].www;
        // An error ends the exchange too, even when isDone is still false.
        if (!www.isDone() && www.error().empty()) continue;
        // Taken out of the list before the callback runs, because the callback may send a new
        // request and so reallocate the vector. The local copy keeps the exchange alive meanwhile.
        RequestData request = std::move(outstandingRequests_[i]);
        outstandingRequests_.erase(outstandingRequests_.begin() + static_cast<std::ptrdiff_t>(i));
        const std::string error = request.www->error();
        const bool success = error.empty();
        if (!success) Log::Warning(request.www->url() + ": " + error);
        if (request.onFinish) request.onFinish(*request.www, success);
        return;
    }
}

}  // namespace Pellucor::Net
