#pragma once
// Sends its parameters as one JSON form field (POST) or as the query (GET) and hands the answer on
// as a JSON object: {"error": ...} for a failed exchange or a body that is not a JSON object.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/serialization/Json.h"
#include "online/net/HTTPRequestHandler.h"

namespace Pellucor::Net {

class JSONRequestHandler : public Pollable {
public:
    using JSONResponseDelegate = std::function<void(Engine::JsonValue& responseData, bool success)>;
    using Files = std::vector<std::pair<std::string, std::vector<std::uint8_t>>>;

    explicit JSONRequestHandler(std::optional<std::string> jsonFieldName);

    // parameters: a JSON object, or null for none.
    void SendRequest(HTTPRequestHandler::Method method, const std::string& url,
                     const Engine::JsonValue& parameters, JSONResponseDelegate onFinish);
    void SendRequestWithFiles(HTTPRequestHandler::Method method, const std::string& url,
                              const Engine::JsonValue& parameters, JSONResponseDelegate onFinish,
                              const Files& files);
    void Poll() override { httpRequestHandler.Poll(); }

    static void HTTPResponseHandler(const JSONResponseDelegate& onFinish, IWWW& www, bool success);

    HTTPRequestHandler httpRequestHandler;
    std::optional<std::string> jsonFieldName;
    std::optional<Parameters> jsonInput;
};

}  // namespace Pellucor::Net
