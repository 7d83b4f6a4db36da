/*
 * Forwards the public GUI calls to Impl, which holds the toolkit context, the input queues and the
 * results of the last frame. Feed calls only add to the queues, while the query calls read stored
 * state, so neither needs an open frame.
 */
#include "engine/gui/ImmediateGui.h"

#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/gui/GuiContext.h"
#include "engine/input/Utf8.h"

namespace Engine {

ImmediateGui::ImmediateGui() : impl_(std::make_unique<Impl>()) {
    impl_->owner = this;
}

ImmediateGui::~ImmediateGui() {
    // Order matters here: the open frame ends while the renderer still exists, then the renderer
    // goes while the context is alive. Impl is destroyed last, as a member declared before
    // renderer_.
    if (impl_->inFrame) {
        // A frame cut short (the runtime went away mid-frame): close it so the context is sound.
        impl_->End();
    }
    // The renderer frees its GPU objects with the toolkit context current.
    if (renderer_) {
        impl_->MakeCurrent();
        renderer_.reset();
    }
}

void ImmediateGui::SetRenderer(std::unique_ptr<GuiRenderer> renderer) {
    // The assignment below destroys the previous renderer, which needs the context current to free
    // its objects.
    impl_->MakeCurrent();
    renderer_ = std::move(renderer);
}

ImmediateGui& ImmediateGui::Get() {
    return Runtime::Get().GetSystem<ImmediateGui>();
}

ImmediateGui* ImmediateGui::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindSystem<ImmediateGui>() : nullptr;
}

void ImmediateGui::BeginFrame() {
    if (!impl_->inFrame) impl_->Begin();
}

void ImmediateGui::EndFrame() {
    if (impl_->inFrame) impl_->End();
}

bool ImmediateGui::inFrame() const {
    return impl_->inFrame;
}

Vector2 ImmediateGui::screenSize() const {
    return impl_->size;
}

void ImmediateGui::SetScreenSize(Vector2 size) {
    // Checked before clamping because fmin and fmax ignore a NaN operand, which would turn NaN
    // into 65536.
    if (!std::isfinite(size.x) || !std::isfinite(size.y)) return;
    impl_->size =
        Vector2(std::fmax(1.0f, std::fmin(size.x, 65536.0f)), std::fmax(1.0f, std::fmin(size.y, 65536.0f)));
}

void ImmediateGui::FeedPointer(Vector2 position, bool down) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    impl_->pointerQueue.push_back({position, down});
}

void ImmediateGui::FeedPointerMove(Vector2 position) {
    // The newest queued sample decides the button state, since pointerDown may lag behind the
    // queue. With a press still waiting, a move based on pointerDown would queue a false release.
    const bool down = impl_->pointerQueue.empty() ? impl_->pointerDown : impl_->pointerQueue.back().down;
    FeedPointer(position, down);
}

void ImmediateGui::FeedWheel(float steps) {
    if (std::isfinite(steps)) impl_->wheelQueue += steps;
}

void ImmediateGui::FeedText(std::string_view utf8) {
    impl_->textQueue += Utf8::Decode(utf8);
}

bool ImmediateGui::inputPending() const {
    return !impl_->pointerQueue.empty() || !impl_->textQueue.empty();
}

bool ImmediateGui::QueueClick(std::string_view label) {
    const GuiWidgetRecord* w = FindWidget(label);
    if (!w) return false;
    QueueClickAt(w->rect.center());
    return true;
}

void ImmediateGui::QueueClickAt(Vector2 position) {
    // Starting with the button up makes the next sample a fresh press, even if the queue ended
    // with it down.
    FeedPointer(position, false);
    FeedPointer(position, true);
    FeedPointer(position, false);
}

const std::vector<GuiWidgetRecord>& ImmediateGui::lastFrameWidgets() const {
    return impl_->lastRecords;
}

const GuiWidgetRecord* ImmediateGui::FindWidget(std::string_view label) const {
    // A hidden match is only a fallback: with a clipped "Close" before a visible one, the visible
    // one is returned. The pointer refers into lastRecords, so don't keep it across frames.
    const GuiWidgetRecord* hidden = nullptr;
    for (const GuiWidgetRecord& r : impl_->lastRecords) {
        if (r.label != label) continue;
        if (r.visible) return &r;
        if (!hidden) hidden = &r;
    }
    return hidden;
}

const GuiFrameStats& ImmediateGui::lastFrameStats() const {
    return impl_->lastStats;
}

bool ImmediateGui::pointerOverGui() const {
    return impl_->overGui;
}

bool ImmediateGui::wantsTextInput() const {
    return impl_->textInput;
}

}  // namespace Engine
