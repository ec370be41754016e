#pragma once

#include <chrono>
#include <memory>

namespace rt {
class MovieClip;
class Timer;
} // namespace rt

namespace game {

/// The idle watch: a repeating minute timer and the run time of the latest touch on the stage.
/// Nothing acts on what it records.
class StopCheckManager final {
public:
    StopCheckManager() = delete;

    static constexpr std::chrono::milliseconds CHECK_PERIOD{60'000};

    static void init(const std::shared_ptr<rt::MovieClip>& root);
    static std::chrono::milliseconds lastTouch() { return lastTouch_; }

private:
    static inline std::shared_ptr<rt::Timer> timer_;
    static inline std::chrono::milliseconds lastTouch_{0};
};

} // namespace game
