#pragma once
// The local sign-in stand-ins' account chooser in a window: a small dialog that asks for the name
// of the account to sign in with, drawn with the immediate-mode GUI over the game. "Sign in"
// answers the typed name (not while it is empty), "Cancel" or the dialog's removal answers
// cancelled. Installed as the SignInPrompt chooser by windowed runs.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskCompletionSource.h"

namespace Platform {

class SignInDialog : public Engine::Component {
public:
    static constexpr const char* TypeName = "SignInDialog";
    static constexpr const char* kSignInLabel = "Sign in";
    static constexpr const char* kCancelLabel = "Cancel";

    // Opens a dialog for the service ("Google", "Apple") on an object of its own, kept across scene
    // loads; the task completes with the player's answer and the dialog goes away.
    static Engine::Task<std::optional<std::string>> Show(const std::string& service);

    void OnGUI() override;
    void OnDestroy() override;

    std::string service;
    std::string accountName;

private:
    void Answer(std::optional<std::string> name);
    Engine::TaskCompletionSource<std::optional<std::string>> answer_;
    bool answered_ = false;
};

}  // namespace Platform
