#pragma once
// One JSON call of a sign-in stand-in to the local services: POST a JSON object, get the answer's
// HTTP status and JSON object. Completes on the main thread, after at most kTimeout.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "engine/serialization/Json.h"
#include "engine/tasks/Task.h"

namespace Platform {

struct ServiceAnswer {
    bool answered = false;  // an HTTP answer came (any status)
    long status = 0;
    Engine::JsonValue body;  // the answer's object, or null
    std::string error;       // transport error
    bool ok() const { return answered && status == 200 && body.is_object(); }
    // The answer's text member `field` ("" when absent). A member of another kind is named in
    // `wrongField` (the first one only), so the caller can report the answer's wrong shape.
    std::string Text(const char* field, std::string& wrongField) const {
        const auto it = body.is_object() ? body.find(field) : body.end();
        if (!body.is_object() || it == body.end() || it->is_null()) return {};
        if (it->is_string()) return it->get<std::string>();
        if (wrongField.empty()) wrongField = field;
        return {};
    }
};

static constexpr std::chrono::milliseconds kServiceCallTimeout{12'000};

Engine::Task<ServiceAnswer> PostJson(std::string url, Engine::JsonValue body);
// With request headers and a timeout of its own.
Engine::Task<ServiceAnswer> PostJson(std::string url, Engine::JsonValue body,
                                     std::vector<std::pair<std::string, std::string>> headers,
                                     std::chrono::milliseconds timeout);

}  // namespace Platform
