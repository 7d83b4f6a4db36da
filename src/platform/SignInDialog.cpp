/*
 * Asks for an account name in an immediate-mode window and delivers the answer through a task.
 * Show creates the dialog and hands out its task, OnGUI draws the window and turns a button press
 * into an answer, and OnDestroy cancels a dialog removed in another way. Both paths meet in
 * Answer, which completes the task only once.
 */
#include "platform/SignInDialog.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/gui/Gui.h"
#include "engine/render/RenderSystem.h"

namespace Platform {

namespace {
// Leading and trailing blanks are not part of an account name.
std::string Trimmed(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    // For " Ann " the first kept index is 1 and the last is 3, so the length is 3.
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}
}  // namespace

Engine::Task<std::optional<std::string>> SignInDialog::Show(const std::string& service) {
    Engine::GameObject* object = Engine::GameObject::Create("SignInDialog");
    Engine::DontDestroyOnLoad(object);
    auto* dialog = object->AddComponent<SignInDialog>();
    dialog->service = service;
    return dialog->answer_.Task();
}

void SignInDialog::OnGUI() {
    if (answered_) return;
    const Engine::RenderSystem& screen = Engine::RenderSystem::Get();
    // Narrow screens keep a margin of 10 on each side: a width of 320 gives a window of 300
    // starting at 10.
    const float width = std::min(420.0f, static_cast<float>(screen.screenWidth()) - 20.0f);
    const float left = (static_cast<float>(screen.screenWidth()) - width) / 2;
    const float top = static_cast<float>(screen.screenHeight()) / 3;
    // The outer optional says whether a button was pressed; the inner one holds the name, or
    // nothing for a cancel.
    std::optional<std::optional<std::string>> chosen;
    if (Engine::Gui::BeginWindow("Sign in with " + service, {left, top, width, 110})) {
        Engine::Gui::Label("Account name");
        accountName = Engine::Gui::TextField("SignInDialog.account", accountName);
        Engine::Gui::BeginHorizontal();
        const std::string name = Trimmed(accountName);
        if (Engine::Gui::Button(kSignInLabel) && !name.empty()) chosen = name;
        if (Engine::Gui::Button(kCancelLabel)) chosen = std::optional<std::string>();
        Engine::Gui::EndHorizontal();
    }
    Engine::Gui::EndWindow();
    // Handled after EndWindow, so each Begin call has its End before the object is destroyed.
    if (chosen) {
        Answer(*chosen);
        Engine::Destroy(gameObject());
    }
}

void SignInDialog::OnDestroy() {
    Answer(std::nullopt);
}

void SignInDialog::Answer(std::optional<std::string> name) {
    if (answered_) return;
    // Set before the result is delivered, so code that runs in response and comes back here cannot
    // complete the task twice.
    answered_ = true;
    answer_.SetResult(std::move(name));
}

}  // namespace Platform
