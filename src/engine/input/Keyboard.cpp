/*
 * Turns key changes into control writes, per-frame edges and edit characters. A key's numeric
 * value is the index shared by the name table, the control list and both frame-stamp arrays, so
 * these must stay the same length. SetKey changes the state, and the queries compare against the
 * control value or the current frame number. BeginFrame has to run with a new frame number before
 * that frame's SetKey and AddText calls, otherwise their edges and text are mixed with those of
 * the frame before.
 */
#include "engine/input/Keyboard.h"

namespace Engine {

namespace {
// Indexed by the numeric value of Key, so the order here must match the enum exactly.
const char* const kKeyNames[] = {"None",
                                 "A",
                                 "B",
                                 "C",
                                 "D",
                                 "E",
                                 "F",
                                 "G",
                                 "H",
                                 "I",
                                 "J",
                                 "K",
                                 "L",
                                 "M",
                                 "N",
                                 "O",
                                 "P",
                                 "Q",
                                 "R",
                                 "S",
                                 "T",
                                 "U",
                                 "V",
                                 "W",
                                 "X",
                                 "Y",
                                 "Z",
                                 "Digit0",
                                 "Digit1",
                                 "Digit2",
                                 "Digit3",
                                 "Digit4",
                                 "Digit5",
                                 "Digit6",
                                 "Digit7",
                                 "Digit8",
                                 "Digit9",
                                 "Space",
                                 "Enter",
                                 "Escape",
                                 "Backspace",
                                 "Tab",
                                 "Delete",
                                 "Insert",
                                 "Home",
                                 "End",
                                 "PageUp",
                                 "PageDown",
                                 "LeftArrow",
                                 "RightArrow",
                                 "UpArrow",
                                 "DownArrow",
                                 "LeftShift",
                                 "RightShift",
                                 "LeftCtrl",
                                 "RightCtrl",
                                 "LeftAlt",
                                 "RightAlt",
                                 "LeftMeta",
                                 "RightMeta",
                                 "CapsLock",
                                 "F1",
                                 "F2",
                                 "F3",
                                 "F4",
                                 "F5",
                                 "F6",
                                 "F7",
                                 "F8",
                                 "F9",
                                 "F10",
                                 "F11",
                                 "F12",
                                 "Backquote",
                                 "Minus",
                                 "Equals",
                                 "LeftBracket",
                                 "RightBracket",
                                 "Backslash",
                                 "Semicolon",
                                 "Quote",
                                 "Comma",
                                 "Period",
                                 "Slash",
                                 "Numpad0",
                                 "Numpad1",
                                 "Numpad2",
                                 "Numpad3",
                                 "Numpad4",
                                 "Numpad5",
                                 "Numpad6",
                                 "Numpad7",
                                 "Numpad8",
                                 "Numpad9",
                                 "NumpadEnter",
                                 "NumpadPlus",
                                 "NumpadMinus",
                                 "NumpadMultiply",
                                 "NumpadDivide",
                                 "NumpadPeriod"};
// Catches a key added without a name, but not two names in the wrong order, because only the count
// is compared.
static_assert(sizeof(kKeyNames) / sizeof(kKeyNames[0]) == static_cast<size_t>(KeyCount));
}  // namespace

// Invalid keys get the same text as entry 0, so the result is never null and can be passed on
// unchecked.
const char* KeyName(Key key) {
    return IsValidKey(key) ? kKeyNames[static_cast<int>(key)] : "None";
}

Keyboard::Keyboard() : InputDevice(Device::Keyboard, "Keyboard") {
    keys_.assign(KeyCount, nullptr);
    // Starts at 1, which leaves keys_[0] null. The other methods therefore test IsValidKey before
    // they follow a pointer from this list.
    for (int i = 1; i < KeyCount; ++i) {
        Key k = static_cast<Key>(i);
        ControlUsage usage = ControlUsage::None;
        if (k == Key::Enter || k == Key::NumpadEnter) usage = ControlUsage::Submit;
        if (k == Key::Escape) usage = ControlUsage::Cancel;
        keys_[i] = AddControl(KeyName(k), ControlKind::Button, i, -1, usage);
    }
    // KeyCount is one past the last key value, so the number passed for this control cannot
    // collide with that of a real key.
    anyKey_ = AddControl("anyKey", ControlKind::Button, KeyCount);
    // Stamp 0 stands for "never happened". The edge queries also require frame_ to be nonzero, so
    // no key reports an edge before the first BeginFrame.
    pressedFrame_.assign(KeyCount, 0);
    releasedFrame_.assign(KeyCount, 0);
}

InputControl* Keyboard::key(Key k) const {
    return IsValidKey(k) ? keys_[static_cast<int>(k)] : nullptr;
}

bool Keyboard::IsPressed(Key k) const {
    return IsValidKey(k) && keys_[static_cast<int>(k)]->ReadFloat() > 0.5f;
}

// The edge is a stored frame number, not a flag, so nothing has to be reset. A key pressed in
// frame 7 answers true until BeginFrame(8). If it is also released in frame 7, both edge queries
// are true although IsPressed is already false.
bool Keyboard::WasPressedThisFrame(Key k) const {
    return IsValidKey(k) && frame_ != 0 && pressedFrame_[static_cast<int>(k)] == frame_;
}

bool Keyboard::WasReleasedThisFrame(Key k) const {
    return IsValidKey(k) && frame_ != 0 && releasedFrame_[static_cast<int>(k)] == frame_;
}

void Keyboard::BeginFrame(std::uint64_t frame) {
    frame_ = frame;
    text_.clear();
}

bool Keyboard::SetKey(Key k, bool down, std::vector<InputControl*>& written) {
    if (!IsValidKey(k)) return false;
    // Filtering out events that change nothing keeps downCount_ exact: each key adds one when it
    // goes down and takes one away when it comes up.
    if (IsPressed(k) == down) {
        // A repeated press of a held key still edits text (Backspace held down).
        if (down && k == Key::Backspace) text_ += U'\b';
        return false;
    }
    const int i = static_cast<int>(k);
    keys_[i]->Write(down ? 1.0f : 0.0f);
    (down ? pressedFrame_ : releasedFrame_)[i] = frame_;
    // With A then B pressed, the count goes 1, 2 and anyKey_ is written only for A. Releasing A
    // leaves 1 and writes nothing more; releasing B gives 0 and clears anyKey_.
    downCount_ += down ? 1 : -1;
    written.push_back(keys_[i]);
    const float any = downCount_ > 0 ? 1.0f : 0.0f;
    if (anyKey_->ReadFloat() != any) {
        anyKey_->Write(any);
        written.push_back(anyKey_);
    }
    if (down) {
        // These keys add their own edit characters, while other text arrives through AddText.
        // Holding Enter or Escape adds one character per press, since the early return above
        // repeats only Backspace.
        if (k == Key::Backspace) text_ += U'\b';
        if (k == Key::Enter || k == Key::NumpadEnter) text_ += U'\n';
        if (k == Key::Escape) text_ += U'\x1b';
    }
    return true;
}

}  // namespace Engine
