#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

#include <vector>

namespace game {

/// The starter-pack countdown of the game screen (text `tf_time`, "mm:ss", the minutes not
/// capped at 59): shown while the offer has time left, redrawn at every counted second.
class ViewStarterPackTimer final : public rt::MovieClip {
public:
    static constexpr const char* TF_TIME = "tf_time";

    ViewStarterPackTimer();

    void update();

private:
    void onAdded(rt::Event& event);
    void onRemoved(rt::Event& event);

    std::vector<rt::ListenerHandle> outside_;
};

} // namespace game
