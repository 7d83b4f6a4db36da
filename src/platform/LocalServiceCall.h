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
};

static constexpr std::chrono::milliseconds kServiceCallTimeout{12'000};

Engine::Task<ServiceAnswer> PostJson(std::string url, Engine::JsonValue body);
// With request headers and a timeout of its own.
Engine::Task<ServiceAnswer> PostJson(std::string url, Engine::JsonValue body,
                                     std::vector<std::pair<std::string, std::string>> headers,
                                     std::chrono::milliseconds timeout);

}  // namespace Platform
