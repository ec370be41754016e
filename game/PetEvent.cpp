/*
 * Draws a state uniformly from a static list that holds only WALK; the list must not become empty.
 */
#include "game/PetEvent.h"

#include "runtime/Random.h"
#include "runtime/Runtime.h"

namespace game {

const std::vector<std::string>& PetEvent::idleStates() {
    static const std::vector<std::string> states{WALK};
    return states;
}

std::string PetEvent::randomState() {
    const auto& states = idleStates();
    return states[rt::Runtime::current().random().below(states.size())];
}

} // namespace game
