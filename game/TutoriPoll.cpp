#include "game/TutoriPoll.h"

namespace game {

TutoriPoll::Choice TutoriPoll::choose(const Facts& f) {
    if (f.onTitle || f.stage >= 4)
        return {Kind::End, std::nullopt};
    if (f.stage == 1) {
        if (!f.greeted)
            return {};
        if (f.ball1 == 0)
            return {Kind::UpgradeFull, std::nullopt};
        std::optional<double> price;
        if (f.sec1 == 0)
            price = f.paySec1;
        else if (f.quality1 == 0)
            price = f.payQuality1;
        if (!price)
            return {};
        // While the next upgrade is out of reach the ball game earns it, so the ball-tap hint
        // leads there; once it can be paid the hand points at the shop instead.
        if (f.gold >= *price)
            return {Kind::Upgrade, false};
        return {Kind::BallGuid, true};
    }
    if (f.stage == 2) {
        if (!f.premiumMade)
            return {Kind::Cycle, std::nullopt};
        if (f.feverReady)
            return {Kind::Fever, std::nullopt};
        if (f.gold < f.payKey)
            return {f.doublingClaimed ? Kind::Cycle : Kind::Upgrade, std::nullopt};
        return {Kind::Tutori999, std::nullopt};
    }
    return {};
}

} // namespace game
