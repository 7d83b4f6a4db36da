#include "platform/SignInPrompt.h"

namespace Platform {

namespace {
SignInPrompt::Ask& Current() {
    static SignInPrompt::Ask ask;
    return ask;
}
}  // namespace

void SignInPrompt::Set(Ask ask) {
    Current() = std::move(ask);
}

std::optional<std::string> SignInPrompt::AskAccountName(const std::string& service) {
    return Current() ? Current()(service) : std::nullopt;
}

bool SignInPrompt::IsSet() {
    return static_cast<bool>(Current());
}

}  // namespace Platform
