/*
 * Turns key characters into edits of a UTF-8 string and mirrors it in a label. A click or
 * selection focuses the field and remembers the text; Update then feeds the frame's characters to
 * Insert, the Backspace branch or EndEdit. Text changes go through Set, which cuts to the limit,
 * refreshes the label and only then notifies, so listeners see both up to date. Content-type rules
 * apply to typed characters alone: text set by code is cut but not validated.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Utf8.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

namespace Engine {

namespace {
bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
// Letters beyond ASCII count as letters for names.
bool IsLetter(char32_t c) {
    return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}
// Raises ASCII letters only, whose cases lie 32 apart; a letter such as é passes through as it is.
char32_t Upper(char32_t c) {
    return (c >= U'a' && c <= U'z') ? c - 32 : c;
}
}  // namespace

// Running the current text through Set again does the cutting; listeners hear of it only when
// something was cut off.
void InputField::SetCharacterLimit(int limit) {
    limit_ = limit < 0 ? 0 : limit;
    Set(text_, true);
}

// Cuts by decoded characters, so a multi-byte character is never split: with limit 3, "añob"
// becomes "año", four bytes. Equal text returns early, with no event.
void InputField::Set(const std::string& value, bool notify) {
    std::u32string chars = Utf8::Decode(value);
    if (limit_ > 0 && chars.size() > static_cast<size_t>(limit_)) chars.resize(static_cast<size_t>(limit_));
    const std::string clean = Utf8::Encode(chars);
    if (clean == text_) return;
    text_ = clean;
    UpdateLabel();
    if (notify) onValueChanged.Invoke(text_);
}

// Needs pos to be at most cur.size(), as the Name rules read cur[pos - 1].
bool InputField::IsValidChar(char32_t c, const std::u32string& cur, size_t pos) const {
    // Control characters are settled before the content type, so a newline is accepted in a
    // MultiLineNewline field of any type.
    if (c < 0x20 || c == 0x7F) return c == U'\n' && lineType == LineType::MultiLineNewline;
    switch (contentType) {
        case ContentType::IntegerNumber:
        case ContentType::Pin:
            if (IsDigit(c)) return true;
            return contentType == ContentType::IntegerNumber && c == U'-' && pos == 0 &&
                   cur.find(U'-') == std::u32string::npos;
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return true;
            if (c == U'-') return pos == 0 && cur.find(U'-') == std::u32string::npos;
            // Point and comma share one slot: after "1.5" neither is accepted again.
            if (c == U'.' || c == U',')
                return cur.find(U'.') == std::u32string::npos && cur.find(U',') == std::u32string::npos;
            return false;
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::Name:
            if (IsLetter(c)) return true;
            // No leading or double spaces; an apostrophe or hyphen must follow a letter, so
            // "Anna-" refuses a second hyphen.
            if (c == U' ') return pos > 0 && cur[pos - 1] != U' ';
            return (c == U'\'' || c == U'-') && pos > 0 && IsLetter(cur[pos - 1]);
        case ContentType::EmailAddress:
            if (IsDigit(c) || IsAsciiLetter(c)) return true;
            if (c == U'@') return cur.find(U'@') == std::u32string::npos;
            return std::u32string_view(U"!#$%&'*+-/=?^_`{|}~.").find(c) != std::u32string_view::npos;
        default:
            return true;
    }
}

// Typing appends at the end, so a minus sign gets into a number only while the text is empty.
void InputField::Insert(char32_t c) {
    std::u32string chars = Utf8::Decode(text_);
    if (limit_ > 0 && chars.size() >= static_cast<size_t>(limit_)) return;
    if (!IsValidChar(c, chars, chars.size())) return;
    // Names start each word with a capital.
    if (contentType == ContentType::Name && (chars.empty() || chars.back() == U' ')) c = Upper(c);
    chars += c;
    Set(Utf8::Encode(chars), true);
}

void InputField::ActivateInputField() {
    // A click can arrive when selection has already focused the field; returning here keeps
    // textBeforeEdit_ from being overwritten in mid-edit.
    if (focused_ || !isActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
    textBeforeEdit_ = text_;
}

void InputField::DeactivateInputField() {
    EndEdit(false, false);
}

void InputField::EndEdit(bool submit, bool restore) {
    if (!focused_) return;
    // Cleared before the events, so a listener that deactivates the field again does not end the
    // edit twice.
    focused_ = false;
    if (restore) Set(textBeforeEdit_, true);
    onEndEdit.Invoke(text_);
    if (submit) onSubmit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == PointerButton::Left) ActivateInputField();
}

void InputField::OnSelect(BaseEventData& eventData) {
    Selectable::OnSelect(eventData);
    ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& eventData) {
    DeactivateInputField();
    Selectable::OnDeselect(eventData);
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Update() {
    Selectable::Update();
    UpdateLabel();  // the label may have been assigned after the text
    if (!focused_) return;
    InputSystem* input = Runtime::Get().FindSystem<InputSystem>();
    if (!input) return;
    for (char32_t c : input->keyboard().textThisFrame()) {
        // An ended edit, whether by a key or by a listener, drops the rest of this frame's
        // characters.
        if (!focused_) break;
        if (c == U'\x1b') {
            EndEdit(false, true);
        } else if (c == U'\n' && lineType != LineType::MultiLineNewline) {
            // Submit before deselecting: OnDeselect ends the edit without submitting, and finds
            // nothing left to do once focus is gone.
            EndEdit(true, false);
            if (EventSystem* es = EventSystem::current();
                es && es->currentSelectedGameObject() == gameObject())
                es->SetSelectedGameObject(nullptr);
        } else if (readOnly) {
            // Tested after Escape and Enter, so both still end the edit of a read-only field.
            continue;
        } else if (c == U'\b') {
            std::u32string chars = Utf8::Decode(text_);
            if (!chars.empty()) {
                chars.pop_back();
                Set(Utf8::Encode(chars), true);
            }
        } else {
            Insert(c);
        }
    }
}

void InputField::UpdateLabel() {
    if (placeholder) placeholder->canvasAlpha = text_.empty() ? 1.0f : 0.0f;
    if (!textComponent) return;
    if (contentType == ContentType::Password || contentType == ContentType::Pin) {
        std::u32string dots(Utf8::Decode(text_).size(), asteriskChar);
        std::string shown = Utf8::Encode(dots);
        // This runs every frame, so the label is set only when its text differs.
        if (textComponent->text() != shown) textComponent->SetText(std::move(shown));
    } else if (textComponent->text() != text_) {
        textComponent->SetText(text_);
    }
}

}  // namespace Engine
