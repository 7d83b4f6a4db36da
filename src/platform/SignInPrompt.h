#pragma once
// What an interactive sign-in of the local stand-ins asks the player: the name of the account to
// sign in with. Headless runs answer with --sign-in-as; a windowed run installs a chooser that
// asks in the window (SignInDialog); with neither the sign-in is cancelled, as when the player
// closes the sheet.
#include <functional>
#include <optional>
#include <string>

#include "engine/tasks/Task.h"

namespace Platform {

class SignInPrompt {
public:
    // Called with the service's name ("Google", "Apple"); nothing means cancelled.
    using Ask = std::function<std::optional<std::string>(const std::string& service)>;
    using Chooser = std::function<Engine::Task<std::optional<std::string>>(const std::string& service)>;
    static void Set(Ask ask);
    static void SetChooser(Chooser chooser);
    static std::optional<std::string> AskAccountName(const std::string& service);
    // The set answer at once; else the chooser's, once the player has answered; else cancelled.
    static Engine::Task<std::optional<std::string>> AskAccountNameAsync(const std::string& service);
    // An answer is set (headless runs and tests); without one a window's chooser must ask.
    static bool IsSet();
};

}  // namespace Platform
