#pragma once

#include "runtime/DisplayObject.h"
#include "runtime/TextFormat.h"

#include <string>
#include <vector>

namespace rt {

/// A text box: UTF-8 text in one format, laid out in lines inside a width x height box whose
/// top-left is the local origin.
///
/// Layout follows the phone runtime: a 2-pixel gutter on each side, "\n", "\r" or "\r\n" in
/// the text breaks a line (in single-line fields too; `multiline` only decides whether typing
/// may add line breaks), `wordWrap` wraps at spaces, between CJK characters, or anywhere in a
/// word longer than the line, to the box width; `textWidth` / `textHeight`
/// are the size of the laid-out text measured with the real font metrics (FontLibrary).
/// `autoSize` other than None makes the box follow the text, keeping its left edge, centre or
/// right edge.
///
/// Formats: setting `text` applies `defaultTextFormat` to the whole text, as the phone runtime
/// does; `setTextFormat` changes the format of the text already there until the next `setText`.
///
/// Input fields (`type` Input) take typing from the stage while they have focus: text is added
/// at the end, Backspace removes the last character (a whole UTF-8 code point), `maxChars`
/// (0 = no limit) caps the length in code points. Each change sends a bubbling CHANGE.
/// Clicking a field gives it focus.
class TextField final : public DisplayObject {
public:
    enum class Type { Dynamic, Input };
    enum class AutoSize { None, Left, Center, Right };

    /// One laid-out line, in local coordinates.
    struct Line {
        std::string text; ///< UTF-8, without the line break
        double x = 0;     ///< left edge after alignment
        double y = 0;     ///< top of the line
        double width = 0;
        double height = 0;
        double ascent = 0;
    };

    TextField();

    const std::string& text() const { return text_; }
    void setText(std::string text);
    void appendText(const std::string& text);
    /// Number of code points in the text.
    int length() const;

    const TextFormat& defaultTextFormat() const { return defaultFormat_; }
    /// Set fields replace those of the current default; unset ones keep it.
    void setDefaultTextFormat(const TextFormat& format);
    /// The format in force for the current text, with every field filled.
    const TextFormat& getTextFormat() const { return format_; }
    /// Applies the set fields of `format` to the current text.
    void setTextFormat(const TextFormat& format);
    /// Shortcut for the colour of the current text and of the default format.
    std::uint32_t textColor() const { return *format_.color; }
    void setTextColor(std::uint32_t color);

    bool multiline() const { return multiline_; }
    void setMultiline(bool v);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    AutoSize autoSize() const { return autoSize_; }
    void setAutoSize(AutoSize v);
    /// Whether the text is drawn with the library's own fonts rather than device fonts; stored
    /// for the renderer (both come from FontLibrary here).
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    Type type() const { return type_; }
    void setType(Type v) { type_ = v; }
    int maxChars() const { return maxChars_; }
    /// Applies to later typing and to typed text only; text set by code is kept whole.
    void setMaxChars(int v) { maxChars_ = v < 0 ? 0 : v; }
    /// Whether the renderer draws a border and a background, and in which colours.
    bool border() const { return border_; }
    void setBorder(bool v) { border_ = v; }
    std::uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(std::uint32_t v) { borderColor_ = v; }
    bool background() const { return background_; }
    void setBackground(bool v) { background_ = v; }
    std::uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::uint32_t v) { backgroundColor_ = v; }

    /// Size of the laid-out text, without the gutter.
    double textWidth() const;
    double textHeight() const;
    int numLines() const { return static_cast<int>(layout().size()); }
    /// The laid-out lines, for the renderer.
    const std::vector<Line>& lines() const { return layout(); }

    /// Setting the width or height resizes the box so the parent sees that size; the scale
    /// stays. Reading them gives the box (after autoSize) as the parent sees it.
    void setWidth(double value) override;
    void setHeight(double value) override;
    double boxWidth() const;
    double boxHeight() const;

    bool isInteractive() const override { return true; }

    /// Typing while focused (the stage calls these). Both respect `type` and `maxChars` and
    /// send CHANGE when the text changed. Return whether it changed.
    bool insertTyped(std::string_view utf8);
    bool deleteLastTyped();

    static constexpr double GUTTER = 2.0;

protected:
    std::optional<Rectangle> contentBounds() const override;
    bool hitTestContent(const Point& local, bool shapeFlag) const override;

private:
    const std::vector<Line>& layout() const;
    void invalidate() { dirty_ = true; }

    std::string text_;
    TextFormat defaultFormat_;
    TextFormat format_;
    bool multiline_ = false;
    bool wordWrap_ = false;
    AutoSize autoSize_ = AutoSize::None;
    bool embedFonts_ = false;
    bool selectable_ = true;
    Type type_ = Type::Dynamic;
    int maxChars_ = 0;
    bool border_ = false;
    std::uint32_t borderColor_ = 0x000000;
    bool background_ = false;
    std::uint32_t backgroundColor_ = 0xFFFFFF;

    double boxWidth_ = 100.0;
    double boxHeight_ = 100.0;

    mutable bool dirty_ = true;
    mutable std::vector<Line> lines_;
    mutable double textWidth_ = 0;
    mutable double textHeight_ = 0;
    /// With autoSize the box follows the text; layout() updates these alongside the lines.
    mutable double autoBoxWidth_ = 0;
    mutable double autoBoxHeight_ = 0;
    mutable double autoBoxShift_ = 0;
};

} // namespace rt
