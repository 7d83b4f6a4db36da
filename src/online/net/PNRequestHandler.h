#pragma once
// The client of the maker's web service: every request is posted as the form field "json" holding
// the envelope {"version", "game", "gameVersion", "platform", ("userId", "password",) "data"}, and
// the answer's "result" is mapped to a ResponseStatus.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/serialization/Json.h"
#include "online/net/JSONRequestHandler.h"
#include "online/net/ResponseStatus.h"

namespace Pellucor::Net {

class PNRequestHandler : public Pollable {
public:
    static constexpr const char* jsonFieldName = "json";
    static constexpr const char* kMissingErrorMessage = "MISSING ERROR MESSAGE!";
    // Base address of the web service, ending in "/"; the game sets it at start-up.
    static inline std::string pellunetUrl = "http://127.0.0.1:8470/pellunet/";

    using PNResponseDelegate =
        std::function<void(Engine::JsonValue& responseData, bool success, ResponseStatus status)>;
    using PNResponseHTTPDelegate = std::function<void(IWWW& www, bool success)>;
    struct PelluNetResponse {
        Engine::JsonValue responseData;
        bool success = false;
        ResponseStatus status = ResponseStatus::FAILED;
    };

    PNRequestHandler(const std::string& game, const std::string& gameVersion, const std::string& platform,
                     const std::string& protocolVersion, std::optional<std::string> userId = std::nullopt,
                     std::optional<std::string> password = std::nullopt);

    // The enveloped POST, with one binary field when both blob arguments are given.
    void SendRequest(const std::string& servletPath, const Engine::JsonValue& parameters,
                     PNResponseDelegate onFinish, std::optional<std::string> blobName = std::nullopt,
                     std::optional<std::vector<std::uint8_t>> blobData = std::nullopt);
    // POST as above; GET sends the parameters as the query without an envelope.
    void SendRequest(const std::string& urlOrServletPath, HTTPRequestHandler::Method method,
                     const Engine::JsonValue& parameters, PNResponseDelegate onFinish);
    // The enveloped POST whose raw exchange goes to onFinish.
    void SendJSONWWWRequest(const std::string& servletPath, const Engine::JsonValue& parameters,
                            PNResponseHTTPDelegate onFinish);
    void Poll() override;

    static std::string GetUrl(const std::string& urlOrServletPath);
    static void JSONResponseHandler(const PNResponseDelegate& onFinish, Engine::JsonValue& responseData,
                                    bool success, const std::string& url);
    // "errorMessage", else "error", read leniently: a value that is not text gives its JSON text.
    static std::string ErrorMessageOf(const Engine::JsonValue& responseData);

    const Engine::JsonValue& envelope() const { return pellunetInput; }

    JSONRequestHandler jsonRequestHandler{std::string(jsonFieldName)};
    HTTPRequestHandler httpRequestHandler;
    Engine::JsonValue pellunetInput;
};

}  // namespace Pellucor::Net
