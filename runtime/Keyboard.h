#pragma once

#include <cstdint>

namespace rt {

/// Key codes of KeyboardEvent. Letters and digits use their upper-case ASCII codes ('A' = 65,
/// '0' = 48); the phone's own keys use codes above any character.
class Keyboard final {
public:
    Keyboard() = delete;

    static constexpr std::uint32_t BACKSPACE = 8;
    static constexpr std::uint32_t TAB = 9;
    static constexpr std::uint32_t ENTER = 13;
    static constexpr std::uint32_t SHIFT = 16;
    static constexpr std::uint32_t CONTROL = 17;
    static constexpr std::uint32_t ESCAPE = 27;
    static constexpr std::uint32_t SPACE = 32;
    static constexpr std::uint32_t LEFT = 37;
    static constexpr std::uint32_t UP = 38;
    static constexpr std::uint32_t RIGHT = 39;
    static constexpr std::uint32_t DOWN = 40;
    static constexpr std::uint32_t DELETE = 46;
    /// The phone's hardware back key.
    static constexpr std::uint32_t BACK = 0x01000016;
    static constexpr std::uint32_t MENU = 0x01000012;
    static constexpr std::uint32_t SEARCH = 0x0100001F;
};

} // namespace rt
