#pragma once

#include <memory>

namespace game {

/// The app-rating service: opens its rating dialog and reports significant moments, which its
/// own prompt rules count. Fire-and-forget; without the service both calls do nothing.
class RateManager final {
public:
    static const std::shared_ptr<RateManager>& getInstance();

    /// The player accepted the rating question.
    void show();
    /// One significant moment (the end of a fever time).
    void customEvent();
};

} // namespace game
