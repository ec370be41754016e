#pragma once

#include <chrono>
#include <memory>

namespace rt {
class MovieClip;
}

namespace game {

/// The server clock. Until the server-time request is built, time follows the device clock, as
/// it does after a failed first request.
class TimeSync final {
public:
    TimeSync() = delete;

    static void init(const std::shared_ptr<rt::MovieClip>& root);
    /// Server time in epoch milliseconds.
    static double getTime();
};

} // namespace game
