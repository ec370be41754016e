#pragma once

#include "runtime/services/RatingService.h"

namespace rt {

/// The rating service on the desktop: logs and counts the requests (tests read the counts).
class DesktopRatingService final : public RatingService {
public:
    void show() override;
    void customEvent() override;

    int shows() const { return shows_; }
    int customEvents() const { return customEvents_; }

private:
    int shows_ = 0;
    int customEvents_ = 0;
};

} // namespace rt
