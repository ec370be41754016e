#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace game {

/// The rules a pet's name keeps wherever the player types it (the naming screen and the rename
/// dialog): at most MAX_CHARS characters and no control characters, which the name field, the
/// cans and the save would otherwise carry as line breaks or invisible marks.
class PetName final {
public:
    PetName() = delete;

    /// The cap of both name fields, in characters (code points).
    static constexpr std::size_t MAX_CHARS = 12;

    /// `text` with control characters left out and cut after MAX_CHARS characters. Broken UTF-8
    /// bytes are left out too, so a saved name is always valid text.
    static std::string clean(std::string_view text);
};

} // namespace game
