#include "online/net/PNRequestHandler.h"

#include "core/logging/Log.h"

namespace Pellucor::Net {

using Pellucor::Log;

namespace {

bool StartsWithScheme(const std::string& text) {
    return text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
}

}  // namespace

PNRequestHandler::PNRequestHandler(const std::string& game, const std::string& gameVersion,
                                   const std::string& platform, const std::string& protocolVersion,
                                   std::optional<std::string> userId, std::optional<std::string> password) {
    pellunetInput = Engine::JsonValue::object();
    pellunetInput["version"] = protocolVersion;
    pellunetInput["game"] = game;
    pellunetInput["gameVersion"] = gameVersion;
    pellunetInput["platform"] = platform;
    if (userId) pellunetInput["userId"] = *userId;
    if (password) pellunetInput["password"] = *password;
    pellunetInput["data"] = "";
}

std::string PNRequestHandler::GetUrl(const std::string& urlOrServletPath) {
    if (StartsWithScheme(urlOrServletPath)) return urlOrServletPath;
    const std::string& base = pellunetUrl;
    if (!urlOrServletPath.empty() && urlOrServletPath[0] != '/' && !base.empty() && base.back() != '/')
        return base + "/" + urlOrServletPath;
    return base + urlOrServletPath;
}

void PNRequestHandler::SendRequest(const std::string& servletPath, const Engine::JsonValue& parameters,
                                   PNResponseDelegate onFinish, std::optional<std::string> blobName,
                                   std::optional<std::vector<std::uint8_t>> blobData) {
    const std::string url = GetUrl(servletPath);
    pellunetInput["data"] = parameters.is_object() ? parameters : Engine::JsonValue::object();
    JSONRequestHandler::Files files;
    if (blobName && blobData) files.emplace_back(*blobName, *blobData);
    jsonRequestHandler.SendRequestWithFiles(
        HTTPRequestHandler::Method::POST, url, pellunetInput,
        [onFinish = std::move(onFinish), url](Engine::JsonValue& data, bool success) {
            JSONResponseHandler(onFinish, data, success, url);
        },
        files);
}

void PNRequestHandler::SendRequest(const std::string& urlOrServletPath, HTTPRequestHandler::Method method,
                                   const Engine::JsonValue& parameters, PNResponseDelegate onFinish) {
    if (method == HTTPRequestHandler::Method::POST)
        return SendRequest(urlOrServletPath, parameters, std::move(onFinish));
    const std::string url = GetUrl(urlOrServletPath);
    jsonRequestHandler.SendRequest(
        method, url, parameters,
        [onFinish = std::move(onFinish), url](Engine::JsonValue& data, bool success) {
            JSONResponseHandler(onFinish, data, success, url);
        });
}

void PNRequestHandler::SendJSONWWWRequest(const std::string& servletPath, const Engine::JsonValue& parameters,
                                          PNResponseHTTPDelegate onFinish) {
    const std::string url =
        servletPath.find("http://") != std::string::npos || servletPath.find("https://") != std::string::npos
            ? servletPath
            : GetUrl(servletPath);
    pellunetInput["data"] = parameters.is_object() ? parameters : Engine::JsonValue::object();
    Parameters form{{jsonFieldName, Engine::Json::Dump(pellunetInput)}};
    httpRequestHandler.SendRequest(HTTPRequestHandler::Method::POST, url, &form, std::move(onFinish), false);
}

void PNRequestHandler::Poll() {
    httpRequestHandler.Poll();
    jsonRequestHandler.httpRequestHandler.Poll();
}

std::string PNRequestHandler::ErrorMessageOf(const Engine::JsonValue& data) {
    for (const char* key : {"errorMessage", "error"}) {
        auto it = data.is_object() ? data.find(key) : data.end();
        if (it == data.end() || it->is_null()) continue;
        return it->is_string() ? it->get<std::string>() : it->dump();
    }
    return kMissingErrorMessage;
}

void PNRequestHandler::JSONResponseHandler(const PNResponseDelegate& onFinish, Engine::JsonValue& data,
                                           bool success, const std::string& url) {
    if (!data.is_object()) data = Engine::JsonValue::object();
    if (!success) {
        auto error = data.find("error");
        data["errorMessage"] = error != data.end() && error->is_string() ? error->get<std::string>()
                                                                         : std::string(kMissingErrorMessage);
        if (onFinish) onFinish(data, false, ResponseStatus::WWW_ERROR);
        return;
    }
    ResponseStatus status;
    auto result = data.find("result");
    if (result == data.end()) {
        Log::Error("Missing PelluNet response status from URL: " + url);
        status = ResponseStatus::INVALID_RESPONSE;
    } else if (std::optional<ResponseStatus> parsed =
                   result->is_string() ? ParseResponseStatus(result->get<std::string>()) : std::nullopt) {
        status = *parsed;
    } else {
        Log::Warning("Unkown PelluNet status received: " +
                     (result->is_string() ? result->get<std::string>() : result->dump()));
        status = ResponseStatus::FAILED;
    }
    if (status != ResponseStatus::SUCCESS && status != ResponseStatus::WWW_ERROR)
        Log::Warning(url + ": " + ResponseStatusName(status) + "\nError message: " + ErrorMessageOf(data) +
                     "\nResponse Data: " + data.dump());
    if (onFinish) onFinish(data, status == ResponseStatus::SUCCESS, status);
}

}  // namespace Pellucor::Net
