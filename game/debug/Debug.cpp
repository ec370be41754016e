#include "game/debug/Debug.h"

#include "runtime/Log.h"

namespace game {

void Debug::init(const std::shared_ptr<rt::MovieClip>&) {}

void Debug::log(std::string_view line) {
    // The overlay never shows; the line still reaches the developer's console at debug level.
    if constexpr (!isEnable)
        rt::Log::debug(line);
}

} // namespace game
