/*
 * Sends a JSON body by POST and turns every outcome into a ServiceAnswer, so a failed transport or
 * unreadable body arrives as data in the result. The request is owned by a process-wide map from
 * sending to completion, while the caller holds only the task.
 */
#include "platform/LocalServiceCall.h"

#include <map>
#include <memory>

#include "engine/io/HttpRequest.h"
#include "engine/tasks/TaskCompletionSource.h"

namespace Platform {

namespace {
// Requests in flight; each removes itself when it completes.
std::map<Engine::HttpRequest*, std::unique_ptr<Engine::HttpRequest>>& InFlight() {
    // Allocated once and never freed, so static destruction at exit cannot remove the map while
    // requests are still in it.
    static auto* requests = new std::map<Engine::HttpRequest*, std::unique_ptr<Engine::HttpRequest>>;
    return *requests;
}
}  // namespace

Engine::Task<ServiceAnswer> PostJson(std::string url, Engine::JsonValue body) {
    return PostJson(std::move(url), std::move(body), {}, kServiceCallTimeout);
}

Engine::Task<ServiceAnswer> PostJson(std::string url, Engine::JsonValue body,
                                     std::vector<std::pair<std::string, std::string>> headers,
                                     std::chrono::milliseconds timeout) {
    Engine::TaskCompletionSource<ServiceAnswer> source;
    std::unique_ptr<Engine::HttpRequest> request =
        Engine::HttpRequest::Post(std::move(url), body.dump(), "application/json");
    for (auto& [name, value] : headers) request->SetRequestHeader(std::move(name), std::move(value));
    request->SetTimeout(timeout);
    request->SetFollowRedirects(false);
    Engine::HttpRequest* raw = request.get();
    // Stored before Send, because the completion handler erases this entry.
    InFlight()[raw] = std::move(request);
    Engine::Task<ServiceAnswer> task = source.Task();
    raw->Send([source](Engine::HttpRequest& done) mutable {
        ServiceAnswer answer;
        answer.status = done.ResponseCode();
        // An HTTP error status still counts as an answer: a 404 gives answered true and ok()
        // false.
        answer.answered = done.Result() == Engine::HttpResult::Success ||
                          done.Result() == Engine::HttpResult::ProtocolError;
        answer.error = done.Error();
        // Parsing without exceptions: malformed text yields a value that is no object, and the
        // body stays null.
        Engine::JsonValue parsed = Engine::JsonValue::parse(done.Text(), nullptr, false);
        if (parsed.is_object()) answer.body = std::move(parsed);
        source.TrySetResult(std::move(answer));
        // Erasing destroys the request behind `done`, so this has to be the last step.
        InFlight().erase(&done);
    });
    return task;
}

}  // namespace Platform
