#pragma once

#include <memory>
#include <string_view>

namespace rt {
class MovieClip;
}

namespace game {

/// The on-screen diagnostic log. It is switched off in every build: `isEnable` stays false,
/// so init adds nothing and log writes nothing.
class Debug final {
public:
    Debug() = delete;

    static constexpr bool isEnable = false;

    static void init(const std::shared_ptr<rt::MovieClip>& root);
    static void log(std::string_view line);
};

} // namespace game
