/*
 * Keeps one UTF-8 string in one format and lays it out into positioned lines on demand. Setters
 * that affect the layout only mark it dirty; the next query of size, bounds or lines runs
 * layout(), which splits paragraphs, wraps and measures them, sizes the box and then places each
 * line. The cached results are mutable, so const getters may rewrite them. Typing edits the end of
 * the text and then sends CHANGE.
 */
#include "runtime/TextField.h"

#include "runtime/FontLibrary.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx, so the top two bits tell them from the first
// byte of a code point.
bool isContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

int countCodePoints(std::string_view s) {
    return int(std::count_if(s.begin(), s.end(), [](char c) { return !isContinuation(c); }));
}

/// Byte length of the code point starting at `i`.
std::size_t codePointLength(std::string_view s, std::size_t i) {
    // Byte `i` is counted whatever it is, so the length is at least 1 and a scan over malformed
    // text still advances.
    std::size_t j = i + 1;
    while (j < s.size() && isContinuation(s[j]))
        ++j;
    return j - i;
}

/// The code point at `i` for break decisions (only the ranges matter, not exact decoding).
char32_t peek(std::string_view s, std::size_t i, std::size_t length) {
    const auto b = [&](std::size_t k) { return char32_t(static_cast<unsigned char>(s[i + k])); };
    switch (length) {
    case 1:
        return b(0);
    case 2:
        return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
    case 3:
        // For example E4 B8 AD gives 0x4000 | 0xE00 | 0x2D = 0x4E2D.
        return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
    case 4:
        return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
    default:
        return 0xFFFD;
    }
}

std::vector<std::string> splitParagraphs(const std::string& text) {
    // Starting with one paragraph gives empty text one empty line; "a\r\nb\n" gives "a", "b" and
    // "".
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            out.emplace_back();
        } else {
            out.back().push_back(c);
        }
    }
    return out;
}

} // namespace

TextField::TextField() {
    // Every field is set here and mergedWith never unsets one, so layout() and textColor() can
    // dereference the optionals of format_ without a check.
    defaultFormat_ = TextFormat{"_sans", 12.0, 0x000000u, false, TextFormatAlign::Left, 0.0};
    format_ = defaultFormat_;
}

void TextField::setText(std::string text) {
    text_ = std::move(text);
    format_ = defaultFormat_;
    invalidate();
}

void TextField::appendText(const std::string& text) {
    text_ += text;
    invalidate();
}

int TextField::length() const {
    return countCodePoints(text_);
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
    // No new layout is needed: the current text keeps format_ until the next setText.
    defaultFormat_ = defaultFormat_.mergedWith(format);
}

void TextField::setTextFormat(const TextFormat& format) {
    format_ = format_.mergedWith(format);
    invalidate();
}

void TextField::setTextColor(std::uint32_t color) {
    // Colour takes no part in measuring, so the layout stays valid.
    format_.color = color & 0xFFFFFFu;
    defaultFormat_.color = color & 0xFFFFFFu;
}

void TextField::setMultiline(bool v) {
    multiline_ = v;
}

void TextField::setWordWrap(bool v) {
    wordWrap_ = v;
    invalidate();
}

void TextField::setAutoSize(AutoSize v) {
    autoSize_ = v;
    invalidate();
}

const std::vector<TextField::Line>& TextField::layout() const {
    if (!dirty_)
        return lines_;
    dirty_ = false;
    lines_.clear();

    FontLibrary& fonts = FontLibrary::instance();
    const std::string& font = *format_.font;
    const double size = *format_.size;
    const bool bold = *format_.bold;
    const double leading = format_.leading.value_or(0.0);
    // A box 100 wide leaves 96 for text; one narrower than the two gutters leaves 0, not a
    // negative width.
    const double wrapWidth = std::max(0.0, boxWidth_ - 2 * GUTTER);

    // Lines wait here with their metrics, because alignment may depend on the widest of them.
    std::vector<std::pair<std::string, FontLibrary::Metrics>> laid;
    const auto emit = [&](std::string line) {
        auto metrics = fonts.measure(font, size, bold, line);
        laid.emplace_back(std::move(line), metrics);
    };

    for (const std::string& paragraph : splitParagraphs(text_)) {
        // An empty paragraph must be emitted here, as the wrapping below would produce no line for
        // it.
        if (!wordWrap_ || paragraph.empty()) {
            emit(paragraph);
            continue;
        }
        // Greedy fill: remember the last place a line may end, and end it there when the next
        // character does not fit; a word longer than the line breaks where it overflows.
        std::size_t lineStart = 0;
        std::size_t lastBreak = std::string::npos;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            const std::size_t len = codePointLength(paragraph, i);
            const char32_t cp = peek(paragraph, i, len);
            const std::string_view candidate(paragraph.data() + lineStart, i + len - lineStart);
            const bool fits = fonts.measure(font, size, bold, candidate).width <= wrapWidth;
            // The first character of a line stays even if it is too wide, otherwise the loop would
            // never advance. An overflowing space stays too and is trimmed if the line ends there.
            if (!fits && i > lineStart && cp != U' ') {
                // With room for five equal characters, "abc defg" overflows at "e"; the break
                // after the space ends the line as "abc", and "defg" starts the next.
                const std::size_t end = lastBreak != std::string::npos ? lastBreak : i;
                std::string line = paragraph.substr(lineStart, end - lineStart);
                while (!line.empty() && line.back() == ' ')
                    line.pop_back();
                emit(std::move(line));
                lineStart = end;
                while (lineStart < paragraph.size() && paragraph[lineStart] == ' ')
                    ++lineStart;
                // The old break is not past the new lineStart, so keeping it would end the next
                // line before it has any text.
                lastBreak = std::string::npos;
                // What followed the break is laid out again on the new line.
                i = lineStart;
                continue;
            }
            // The break lies after this character, so a space or CJK character stays on the line
            // where it fits.
            if (cp == U' ')
                lastBreak = i + len;
            else if (FontLibrary::scriptOf(cp) == FontLibrary::Script::Cjk)
                lastBreak = i + len;
            i += len;
        }
        if (lineStart < paragraph.size())
            emit(paragraph.substr(lineStart));
    }

    textWidth_ = 0;
    textHeight_ = 0;
    for (std::size_t k = 0; k < laid.size(); ++k) {
        textWidth_ = std::max(textWidth_, laid[k].second.width);
        textHeight_ += laid[k].second.height + (k + 1 < laid.size() ? leading : 0.0);
    }

    const bool sizesToText = autoSize_ != AutoSize::None;
    // With wrapping the width is an input to the layout, so only the height can follow the text.
    autoBoxWidth_ = sizesToText && !wordWrap_ ? textWidth_ + 2 * GUTTER : boxWidth_;
    autoBoxHeight_ = sizesToText ? textHeight_ + 2 * GUTTER : boxHeight_;
    // The shift is measured from the box as set: for a width of 100 and an automatic width of 60
    // it is 20 for Center and 40 for Right. It turns negative when the text needs more room, so
    // the box grows leftwards.
    switch (sizesToText && !wordWrap_ ? autoSize_ : AutoSize::None) {
    case AutoSize::Center:
        autoBoxShift_ = (boxWidth_ - autoBoxWidth_) / 2;
        break;
    case AutoSize::Right:
        autoBoxShift_ = boxWidth_ - autoBoxWidth_;
        break;
    default:
        autoBoxShift_ = 0;
        break;
    }

    const double available = autoBoxWidth_ - 2 * GUTTER;
    double y = GUTTER;
    for (auto& [text, metrics] : laid) {
        Line line;
        line.width = metrics.width;
        line.height = metrics.height;
        line.ascent = metrics.ascent;
        line.y = y;
        double offset = 0;
        if (format_.align == TextFormatAlign::Center)
            offset = (available - metrics.width) / 2;
        else if (format_.align == TextFormatAlign::Right)
            offset = available - metrics.width;
        line.x = autoBoxShift_ + GUTTER + offset;
        line.text = std::move(text);
        y += metrics.height + leading;
        lines_.push_back(std::move(line));
    }
    return lines_;
}

double TextField::textWidth() const {
    layout();
    return textWidth_;
}

double TextField::textHeight() const {
    layout();
    return textHeight_;
}

double TextField::boxWidth() const {
    layout();
    return autoBoxWidth_;
}

double TextField::boxHeight() const {
    layout();
    return autoBoxHeight_;
}

std::optional<Rectangle> TextField::contentBounds() const {
    layout();
    return Rectangle{autoBoxShift_, 0, autoBoxWidth_, autoBoxHeight_};
}

bool TextField::hitTestContent(const Point& local, bool shapeFlag) const {
    (void)shapeFlag;
    // The whole box takes the hit, gaps between glyphs included.
    return contentBounds()->contains(local);
}

// The box is resized so the parent sees the size asked for; the scale stays.
void TextField::setWidth(double value) {
    // Rejecting a zero scale avoids a division by zero; the old box stays.
    if (!std::isfinite(value) || scaleX() == 0.0)
        return;
    boxWidth_ = std::max(0.0, value / std::abs(scaleX()));
    invalidate();
}

void TextField::setHeight(double value) {
    if (!std::isfinite(value) || scaleY() == 0.0)
        return;
    boxHeight_ = std::max(0.0, value / std::abs(scaleY()));
    invalidate();
}

bool TextField::insertTyped(std::string_view utf8) {
    if (type_ != Type::Input || utf8.empty())
        return false;
    // -1 means no limit; text already at or over the limit leaves room for 0.
    const int room = maxChars_ > 0 ? std::max(0, maxChars_ - length()) : -1;
    std::string accepted;
    int taken = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t len = codePointLength(utf8, i);
        const char c = utf8[i];
        const bool lineBreak = c == '\n' || c == '\r';
        // Control characters never enter the text; line breaks only in multiline fields.
        const bool control = static_cast<unsigned char>(c) < 0x20 && !(lineBreak && multiline_);
        // A continuation byte can only turn up here at the very start of the input, since
        // codePointLength takes in those that follow another byte; such a stray run is skipped.
        if (!control && !isContinuation(c)) {
            if (room >= 0 && taken >= room)
                break;
            accepted.append(utf8.substr(i, len));
            ++taken;
        }
        i += len;
    }
    if (accepted.empty())
        return false;
    text_ += accepted;
    invalidate();
    // Sent after the text is updated, so listeners read the new value.
    dispatchEvent(Event(Event::CHANGE, true));
    return true;
}

bool TextField::deleteLastTyped() {
    if (type_ != Type::Input || text_.empty())
        return false;
    std::size_t end = text_.size() - 1;
    while (end > 0 && isContinuation(text_[end]))
        --end;
    text_.erase(end);
    invalidate();
    dispatchEvent(Event(Event::CHANGE, true));
    return true;
}

} // namespace rt
