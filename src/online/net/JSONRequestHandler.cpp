/*
 * Sends JSON parameters over HTTP and hands the answer back as a JSON object. A POST puts the
 * whole object as text into one named form field, next to any files; a GET spreads its members
 * over the query. HTTPResponseHandler then turns each outcome into an object, so the callback can
 * look up keys without checking the type first.
 */
#include "online/net/JSONRequestHandler.h"

#include "core/logging/Log.h"

namespace Pellucor::Net {

using Pellucor::Log;

JSONRequestHandler::JSONRequestHandler(std::optional<std::string> fieldName)
    : jsonFieldName(std::move(fieldName)) {
    // jsonInput exists only with a field name; it then holds the fields of the latest request and
    // is refilled by each send.
    if (jsonFieldName) jsonInput.emplace();
}

void JSONRequestHandler::SendRequest(HTTPRequestHandler::Method method, const std::string& url,
                                     const Engine::JsonValue& parameters, JSONResponseDelegate onFinish) {
    SendRequestWithFiles(method, url, parameters, std::move(onFinish), {});
}

void JSONRequestHandler::SendRequestWithFiles(HTTPRequestHandler::Method method, const std::string& url,
                                              const Engine::JsonValue& parameters,
                                              JSONResponseDelegate onFinish, const Files& files) {
    Parameters fresh;
    // The local list is enough without jsonInput, as the HTTP handler reads the fields before its
    // SendRequest returns.
    Parameters& fields = jsonInput ? *jsonInput : fresh;
    fields.clear();
    for (const auto& [name, data] : files) fields.emplace_back(name, data);
    const bool hasParameters = parameters.is_object() && !parameters.empty();
    // With a field name, null parameters are sent as "{}", so the field is present in each POST.
    if (method == HTTPRequestHandler::Method::POST) {
        if (jsonFieldName)
            fields.emplace_back(
                *jsonFieldName,
                Engine::Json::Dump(parameters.is_null() ? Engine::JsonValue::object() : parameters));
        else if (hasParameters)
            Log::Error(
                "JsonFieldName is not specified, this JSONRequestHandler can only be used for requests "
                "without "
                "parameters");
    } else if (parameters.is_object()) {
        // Drops the file fields added above, since a query cannot carry bytes.
        fields.clear();
        for (auto it = parameters.begin(); it != parameters.end(); ++it) {
            // Strings go in without JSON quotes and other values as their JSON text: "abc" gives
            // abc, 5 gives 5 and true gives true.
            if (it.value().is_null())
                fields.emplace_back(it.key(), std::monostate{});
            else if (it.value().is_string())
                fields.emplace_back(it.key(), it.value().get<std::string>());
            else
                fields.emplace_back(it.key(), it.value().dump());
        }
    }
    httpRequestHandler.SendRequest(
        method, url, &fields,
        [onFinish = std::move(onFinish)](IWWW& www, bool success) {
            HTTPResponseHandler(onFinish, www, success);
        },
        false);
}

namespace {

// A body in the log: its start, as an answer can be megabytes long.
std::string Shown(const std::string& body) {
    // Counted in bytes: a body of 5000 shows its first 200, then "... (5000 bytes)".
    constexpr std::size_t kShown = 200;
    if (body.size() <= kShown) return body;
    return body.substr(0, kShown) + "... (" + std::to_string(body.size()) + " bytes)";
}

}  // namespace

// success is passed on as the exchange reported it, so an unusable body arrives with success true
// and an "error" entry; callers have to look at both.
void JSONRequestHandler::HTTPResponseHandler(const JSONResponseDelegate& onFinish, IWWW& www, bool success) {
    Engine::JsonValue dictionary;
    if (success) {
        const std::string body = www.text();
        // Parsed with the nesting limit of the save files: an answer is outside input.
        if (Engine::JsonReadResult parsed = Engine::Json::Parse(body, dictionary); !parsed) {
            Log::Error("Could not parse JSON due to \"" + parsed.error + "\": " + Shown(body));
            // Resets whatever the parser left behind, so a failed parse takes the same "Bad JSON"
            // path as a valid answer that is not an object, such as an array.
            dictionary = nullptr;
        }
        if (!dictionary.is_object()) {
            Log::Error("Bad JSON: " + Shown(body));
            dictionary = Engine::JsonValue{{"error", "Bad JSON"}};
        }
    } else {
        dictionary = Engine::JsonValue{{"error", www.error()}};
    }
    if (onFinish) onFinish(dictionary, success);
}

}  // namespace Pellucor::Net
