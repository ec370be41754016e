#pragma once

#include <memory>
#include <string>

namespace game {

/// The notice that a feature is still locked. The window itself arrives with the dialogs; until
/// then `create` makes a handle that shows nothing.
class PopLock final {
public:
    /// Opens a new notice and returns it.
    static std::shared_ptr<PopLock> create();

    /// The notice's text.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace game
