/*
 * Turns a markup string into a list of text runs with resolved size, colour, weight and fixed
 * advance. Parse walks the string once: plain characters gather in a pending buffer, and a
 * recognised tag first flushes that buffer as a run in the style in force so far, then changes the
 * style. Sizes, colours and advances sit on stacks so that nested tags restore the outer value.
 * Text in angle brackets that fails to parse as a tag leaves the parser's state alone and is kept
 * as text. Plain skips all this and builds one run.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

namespace Engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // the bytes of UTF-8 text can be where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Removes one pair of matching quotes; blanks inside them stay. The length test keeps a lone quote
// from counting as both ends.
std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

// Accepts only a string that is a number from end to end: "12x" and "" fail. from_chars ignores
// the locale but does parse "inf" and "nan", hence the finite check.
std::optional<float> Number(std::string_view s) {
    float v = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool EndsWith(const std::string& s, std::string_view suffix) {
    // The length test comes first, since the unsigned subtraction would wrap for a string shorter
    // than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class Parser {
public:
    // The base size and colour form the bottom entries of their stacks and are never popped, so
    // Style can call back() on them without a check.
    Parser(float baseSize, Color baseColor, bool bold, bool italic) : base_(baseSize) {
        sizes_.push_back(baseSize);
        colors_.push_back(baseColor);
        bold_ = bold ? 1 : 0;
        italic_ = italic ? 1 : 0;
    }

    RichText Run(std::string_view s) {
        size_t i = 0;
        while (i < s.size()) {
            // A '<' that has no later '>' or whose tag is refused is added as one character, and
            // scanning goes on right behind it. In "<<b>x" the first '<' stays text and the second
            // opens the tag.
            if (s[i] == '<') {
                const size_t close = s.find('>', i + 1);
                if (close != std::string_view::npos && Tag(s.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            pending_ += s[i++];
        }
        Flush();
        return std::move(out_);
    }

private:
    TextRun Style() const {
        TextRun r;
        r.size = sizes_.back();
        r.color = colors_.back();
        r.bold = bold_ > 0;
        r.italic = italic_ > 0;
        r.monospace = mspace_.empty() ? 0.0f : mspace_.back();
        return r;
    }

    // Must run before any style change, because Style gives the pending text the style current at
    // this moment.
    void Flush() {
        if (pending_.empty()) return;
        TextRun r = Style();
        // Text in an unchanged style extends the last run: "a<b></b>b" gives one run "ab". A
        // sprite can have the same style, but its run has to stay without text.
        if (!out_.runs.empty() && !out_.runs.back().isSprite() && out_.runs.back().SameStyle(r)) {
            out_.runs.back().text += pending_;
        } else {
            r.text = pending_;
            out_.runs.push_back(std::move(r));
        }
        out_.visibleText += pending_;
        pending_.clear();
    }

    // Applies one tag; false when it is not a tag we know (the text stays as it is).
    bool Tag(std::string_view raw) {
        // A tag starts right after '<': "a < b" is text.
        if (raw.empty() || std::isspace(static_cast<unsigned char>(raw.front()))) return false;
        const std::string_view body = Trim(raw);
        const size_t eq = body.find('=');
        const size_t space = body.find_first_of(" \t");
        // npos is the largest size_t, so min picks whichever separator comes first and stays npos
        // for a bare name.
        const size_t nameEnd = std::min(eq, space);
        const std::string name = Lower(body.substr(0, nameEnd));
        // Only the sprite tag has attributes after a blank; the others are "name" or "name=value".
        if (space < eq && name != "sprite") return false;
        const std::string_view value =
            eq == std::string_view::npos ? std::string_view{} : Unquote(body.substr(eq + 1));

        if (name == "b" || name == "i") {
            if (nameEnd != std::string_view::npos) return false;
            Flush();
            (name == "b" ? bold_ : italic_)++;
            return true;
        }
        if (name == "/b" || name == "/i") {
            if (nameEnd != std::string_view::npos) return false;
            Flush();
            int& depth = name == "/b" ? bold_ : italic_;
            if (depth > 0) --depth;
            return true;
        }
        if (name == "/size" || name == "/color" || name == "/mspace") {
            if (nameEnd != std::string_view::npos) return false;
            Flush();
            if (name == "/size" && sizes_.size() > 1) sizes_.pop_back();
            if (name == "/color" && colors_.size() > 1) colors_.pop_back();
            if (name == "/mspace" && !mspace_.empty()) mspace_.pop_back();
            return true;
        }
        if (name == "size") {
            auto s = SizeValue(value);
            // Refused before Flush, so a bad value leaves both the stack and the pending text as
            // they were.
            if (!s) return false;
            Flush();
            sizes_.push_back(*s);
            return true;
        }
        if (name == "color") {
            Color c;
            if (!RichText::ParseColor(value, c)) return false;
            Flush();
            colors_.push_back(c);
            return true;
        }
        if (name == "mspace") {
            auto m = MonospaceValue(value);
            if (!m) return false;
            Flush();
            mspace_.push_back(*m);
            return true;
        }
        if (name == "sprite") return SpriteTag(body, eq, space);
        return false;
    }

    // Resolves a size to pixels. With base 20 and current size 30, "150%" gives 20 / 100 * 150 =
    // 30, and "+50%" gives 10 + 30 = 40. The sign makes the value relative to the current size,
    // while % and em still scale from the base.
    std::optional<float> SizeValue(std::string_view v) const {
        std::string s = Lower(Trim(v));
        if (s.empty()) return std::nullopt;
        const bool relative = s[0] == '+' || s[0] == '-';
        float scale = 0.0f;  // 0: pixels
        if (EndsWith(s, "%")) {
            scale = base_ / 100.0f;
            s.pop_back();
        } else if (EndsWith(s, "em")) {
            scale = base_;
            s.resize(s.size() - 2);
        } else if (EndsWith(s, "px")) {
            s.resize(s.size() - 2);
        }
        // from_chars takes a leading minus but no plus. A minus stays in the number, so adding the
        // current size below subtracts: "-5" at 30 gives 25.
        if (!s.empty() && s[0] == '+') s.erase(0, 1);
        auto n = Number(s);
        if (!n) return std::nullopt;
        float px = scale > 0.0f ? *n * scale : *n;
        if (relative) px += sizes_.back();
        if (px < 0.0f) px = 0.0f;
        return px;
    }

    // Here em means the current size, not the base: "0.5em" at size 40 gives 20 pixels. The result
    // is fixed when the tag is read; a later size tag doesn't alter it.
    std::optional<float> MonospaceValue(std::string_view v) const {
        std::string s = Lower(Trim(v));
        float scale = 1.0f;
        if (EndsWith(s, "em")) {
            scale = sizes_.back();
            s.resize(s.size() - 2);
        } else if (EndsWith(s, "px")) {
            s.resize(s.size() - 2);
        }
        auto n = Number(s);
        if (!n || *n < 0.0f) return std::nullopt;
        return *n * scale;
    }

    bool SpriteTag(std::string_view body, size_t eq, size_t space) {
        TextRun r = Style();
        if (eq != std::string_view::npos && (space == std::string_view::npos || eq < space)) {
            // <sprite=N>
            std::string_view first = Trim(body.substr(eq + 1));
            const size_t end = first.find_first_of(" \t");
            auto n = Number(Unquote(first.substr(0, end)));
            // Whole numbers up to a million only, which keeps the cast to int in range.
            if (!n || *n < 0.0f || *n > 1e6f || std::floor(*n) != *n) return false;
            r.spriteIndex = static_cast<int>(*n);
        } else {
            // <sprite name=X ...>: attributes separated by blanks.
            if (space == std::string_view::npos) return false;
            std::string_view rest = Trim(body.substr(space));
            bool found = false;
            // Stops at the first usable name or index; attributes with other keys are stepped
            // over.
            while (!rest.empty() && !found) {
                const size_t e = rest.find('=');
                if (e == std::string_view::npos) break;
                const std::string key = Lower(Trim(rest.substr(0, e)));
                std::string_view after = Trim(rest.substr(e + 1));
                size_t valueEnd;
                if (!after.empty() && (after[0] == '"' || after[0] == '\'')) {
                    // A quoted value runs to its closing quote, so it may contain blanks; valueEnd
                    // includes that quote for Unquote to strip.
                    valueEnd = after.find(after[0], 1);
                    valueEnd = valueEnd == std::string_view::npos ? after.size() : valueEnd + 1;
                } else {
                    valueEnd = std::min(after.find_first_of(" \t"), after.size());
                }
                const std::string_view val = Unquote(after.substr(0, valueEnd));
                if (key == "name" && !val.empty()) {
                    r.spriteName = std::string(val);
                    found = true;
                } else if (key == "index") {
                    auto n = Number(val);
                    if (n && *n >= 0.0f && *n <= 1e6f && std::floor(*n) == *n) {
                        r.spriteIndex = static_cast<int>(*n);
                        found = true;
                    }
                }
                rest = Trim(after.substr(valueEnd));
            }
            if (!found) return false;
        }
        // The text before the sprite has to enter the list first to keep the order.
        Flush();
        out_.runs.push_back(std::move(r));
        return true;
    }

    float base_;
    std::vector<float> sizes_;
    std::vector<Color> colors_;
    std::vector<float> mspace_;
    int bold_ = 0;
    int italic_ = 0;
    std::string pending_;
    RichText out_;
};

}  // namespace

RichText RichText::Parse(std::string_view markup, float baseSize, Color baseColor, bool baseBold,
                         bool baseItalic) {
    return Parser(baseSize, baseColor, baseBold, baseItalic).Run(markup);
}

RichText RichText::Plain(std::string_view text, float baseSize, Color baseColor, bool baseBold,
                         bool baseItalic) {
    RichText r;
    if (text.empty()) return r;
    TextRun run;
    run.text = std::string(text);
    run.size = baseSize;
    run.color = baseColor;
    run.bold = baseBold;
    run.italic = baseItalic;
    r.runs.push_back(std::move(run));
    r.visibleText = std::string(text);
    return r;
}

// Writes `out` only on success, so the caller's colour survives a bad value.
bool RichText::ParseColor(std::string_view value, Color& out) {
    value = Unquote(value);
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        const size_t n = hex.size();
        if (n != 3 && n != 4 && n != 6 && n != 8) return false;
        for (char c : hex)
            if (Hex(c) < 0) return false;
        // Alpha keeps the initial 1 when the value has only three channels.
        float ch[4] = {1, 1, 1, 1};
        const bool shortForm = n <= 4;
        const size_t count = shortForm ? n : n / 2;
        for (size_t i = 0; i < count; ++i) {
            // A short digit stands for itself doubled, which is a multiplication by 17: in "#f80"
            // the 8 becomes 136, the same as "88".
            const int v = shortForm ? Hex(hex[i]) * 17 : Hex(hex[2 * i]) * 16 + Hex(hex[2 * i + 1]);
            ch[i] = static_cast<float>(v) / 255.0f;
        }
        out = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named names[] = {
        {"black", {0, 0, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"green", {0, 1, 0, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 128.0f / 255.0f, 0, 1}},
        {"purple", {160.0f / 255.0f, 32.0f / 255.0f, 240.0f / 255.0f, 1}},
        {"red", {1, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"yellow", {1, 1, 0, 1}},
    };
    const std::string lower = Lower(value);
    for (const Named& n : names)
        if (lower == n.name) {
            out = n.color;
            return true;
        }
    return false;
}

}  // namespace Engine
