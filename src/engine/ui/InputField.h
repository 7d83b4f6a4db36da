#pragma once
// A text box. Clicking it (or selecting it) starts editing; while editing it takes the keyboard's
// text each frame: characters are validated for the content type and the character limit, Backspace
// deletes, Enter ends the edit (submitting it) on single-line fields, Escape ends it and restores the
// text from before the edit. Deselecting ends the edit too. Text is UTF-8; limits count characters.
#include <string>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Text;

class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin,
        Custom
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Text* textComponent = nullptr;   // shows the text (dots for passwords and pins)
    Graphic* placeholder = nullptr;  // shown while the text is empty
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    bool readOnly = false;
    char32_t asteriskChar = U'*';

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    UIEvent<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    // Cuts to the character limit, then notifies onValueChanged when the text changed.
    void SetText(const std::string& value) { Set(value, true); }
    void SetTextWithoutNotify(const std::string& value) { Set(value, false); }
    int characterLimit() const { return limit_; }
    // 0 means no limit; negative values count as 0. Cuts the current text.
    void SetCharacterLimit(int limit);

    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void Update() override;
    void OnDisable() override;

    // Whether the character may go at that position of the text (in characters).
    bool IsValidChar(char32_t c, const std::u32string& current, size_t position) const;

private:
    void Set(const std::string& value, bool notify);
    void Insert(char32_t c);
    void EndEdit(bool submit, bool restore);
    void UpdateLabel();

    std::string text_;
    std::string textBeforeEdit_;
    int limit_ = 0;
    bool focused_ = false;
};

}  // namespace Engine
