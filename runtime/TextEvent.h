#pragma once

#include "runtime/Event.h"

#include <string>

namespace rt {

/// Typed text about to enter an input field. Sent to the field before the text is added;
/// bubbles; preventDefault keeps the text out.
class TextEvent final : public Event {
public:
    static constexpr const char* TEXT_INPUT = "textInput";

    TextEvent(std::string type, std::string text);

    /// UTF-8.
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace rt
