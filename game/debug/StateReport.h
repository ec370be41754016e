#pragma once

#include <nlohmann/json.hpp>

namespace game {

/// One JSON object with what a tester needs to see of the running game: the main stage's
/// scene, frame and label, the frame rate, the activation, the currencies, the save record, the
/// upgrade levels, the play state and the windows open on the popup stack by their library
/// names, newest last. Parts that are not running yet are left out.
class StateReport final {
public:
    StateReport() = delete;

    static nlohmann::json snapshot();
};

} // namespace game
