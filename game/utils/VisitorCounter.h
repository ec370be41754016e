#pragma once

#include <string>

namespace game {

/// The visitor counter. Its picture request arrives with the web services' wrappers; until then
/// the site key is only kept.
class VisitorCounter final {
public:
    VisitorCounter() = delete;

    static void init(std::string siteKey);

private:
    static inline std::string siteKey_;
};

} // namespace game
