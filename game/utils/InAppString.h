#pragma once

#include <string>

namespace game {

/// The price texts the shops show, by product id: the catalogue's dollar defaults until the
/// store reports its own localised prices, which then stay for the run.
class InAppString final {
public:
    InAppString() = delete;

    static void setPrice(const std::string& productId, const std::string& text);
    /// The price text, or "" for an id that has none.
    static std::string getString(const std::string& productId);

private:
    static void fillDefaults();
};

} // namespace game
