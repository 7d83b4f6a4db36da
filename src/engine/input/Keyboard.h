#pragma once
// Key states, edges per frame, and the text typed this frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/InputDevice.h"
#include "engine/input/Key.h"

namespace Engine {

class Keyboard : public InputDevice {
public:
    Keyboard();

    // The button control of a key; null for Key::None and values out of range.
    InputControl* key(Key k) const;
    // Reads 1 while any key is down.
    InputControl* anyKey() const { return anyKey_; }
    bool IsPressed(Key k) const;
    bool WasPressedThisFrame(Key k) const;
    bool WasReleasedThisFrame(Key k) const;
    // What was typed this frame, in order: characters, and '\b' for Backspace, '\n' for Enter (and
    // the numpad's Enter), U+001B for Escape.
    const std::u32string& textThisFrame() const { return text_; }

    // ---- written by the input system ----
    void BeginFrame(std::uint64_t frame);
    // Sets a key; false for invalid keys and for no change (a repeated Backspace press still adds
    // '\b' to the text). Appends the controls written.
    bool SetKey(Key k, bool down, std::vector<InputControl*>& written);
    void AddText(const std::u32string& text) { text_ += text; }

private:
    std::vector<InputControl*> keys_;  // by key value
    InputControl* anyKey_ = nullptr;
    std::vector<std::uint64_t> pressedFrame_, releasedFrame_;
    std::uint64_t frame_ = 0;
    int downCount_ = 0;
    std::u32string text_;
};

}  // namespace Engine
