/*
 * Holds two process-wide callbacks, an immediate answer and an asynchronous chooser, and sends
 * each request for an account name to one of them.
 */
#include "platform/SignInPrompt.h"

#include "engine/tasks/Tasks.h"

namespace Platform {

namespace {
SignInPrompt::Ask& CurrentAsk() {
    static SignInPrompt::Ask ask;
    return ask;
}
SignInPrompt::Chooser& CurrentChooser() {
    static SignInPrompt::Chooser chooser;
    return chooser;
}
}  // namespace

void SignInPrompt::Set(Ask ask) {
    CurrentAsk() = std::move(ask);
}

void SignInPrompt::SetChooser(Chooser chooser) {
    CurrentChooser() = std::move(chooser);
}

std::optional<std::string> SignInPrompt::AskAccountName(const std::string& service) {
    // Calling an empty std::function throws, so an unset answer is turned into a cancel here.
    return CurrentAsk() ? CurrentAsk()(service) : std::nullopt;
}

Engine::Task<std::optional<std::string>> SignInPrompt::AskAccountNameAsync(const std::string& service) {
    // A set answer wins over the chooser. With neither, AskAccountName yields nothing and the task
    // is already complete.
    if (CurrentAsk() || !CurrentChooser()) return Engine::Tasks::FromResult(AskAccountName(service));
    return CurrentChooser()(service);
}

bool SignInPrompt::IsSet() {
    return static_cast<bool>(CurrentAsk());
}

}  // namespace Platform
