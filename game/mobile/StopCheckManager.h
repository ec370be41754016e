#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace rt {
class MovieClip;
class Stage;
class Timer;
} // namespace rt

namespace game {

/// The idle watch: a repeating minute timer and the run time of the latest touch on the stage.
/// Nothing acts on what it records.
class StopCheckManager final {
public:
    StopCheckManager() = delete;

    static constexpr std::chrono::milliseconds CHECK_PERIOD{60'000};

    /// Once per run, from the hub; later calls do nothing.
    static void init(const std::shared_ptr<rt::MovieClip>& root);
    static std::chrono::milliseconds lastTouch() { return lastTouch_; }

    /// Stops the watch and unhooks the stage (tests, a fresh start in the same process).
    static void reset();

private:
    static inline std::shared_ptr<rt::Timer> timer_;
    static inline std::weak_ptr<rt::Stage> stage_;
    static inline std::uint64_t listener_ = 0;
    static inline std::chrono::milliseconds lastTouch_{0};
};

} // namespace game
