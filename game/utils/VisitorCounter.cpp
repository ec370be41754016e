#include "game/utils/VisitorCounter.h"

#include <utility>

namespace game {

void VisitorCounter::init(std::string siteKey) { siteKey_ = std::move(siteKey); }

} // namespace game
