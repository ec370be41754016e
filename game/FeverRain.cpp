#include "game/FeverRain.h"

#include "game/framework/Framework.h"

namespace game {

namespace {
struct CreatedOfRun {
    std::size_t count = 0;
};
} // namespace

std::shared_ptr<FeverRain> FeverRain::create() {
    ++Framework::current().slot<CreatedOfRun>().count;
    return std::make_shared<FeverRain>();
}

std::size_t FeverRain::createdCount() {
    return Framework::current().slot<CreatedOfRun>().count;
}

} // namespace game
