#pragma once

#include <string>
#include <vector>

namespace game {

/// The pet actor's states; each is also the name of the animation sequence that shows it,
/// except HIT, shown by one of "hit_right", "hit_left" and "hit_jump".
class PetEvent final {
public:
    PetEvent() = delete;

    static constexpr const char* STAY = "stay";
    static constexpr const char* WALK = "walk";
    static constexpr const char* HAPPY = "happy";
    static constexpr const char* FOOD = "food";
    static constexpr const char* WASHING = "washing";
    static constexpr const char* JUMP = "jump";
    static constexpr const char* AGG = "agg";
    static constexpr const char* HIT = "hit";
    static constexpr const char* NEED = "need";
    static constexpr const char* SAD = "sad";

    /// The states the pet may pick by itself when idle.
    static const std::vector<std::string>& idleStates();
    /// One of `idleStates()`, chosen uniformly with the runtime's random source.
    static std::string randomState();
};

} // namespace game
