#pragma once

namespace rt {

/// The app store's rating service. Fire-and-forget: the service decides whether its dialog
/// shows; the game never learns the answer.
class RatingService {
public:
    virtual ~RatingService() = default;

    /// Asks the service to open its rating dialog.
    virtual void show() = 0;
    /// Reports one significant moment, which the service's prompt rules may count.
    virtual void customEvent() = 0;
};

} // namespace rt
