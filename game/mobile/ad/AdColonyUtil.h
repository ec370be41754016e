#pragma once

#include <memory>
#include <string>

namespace rt {
class EventDispatcher;
}

namespace game {

/// The wrapper of a second rewarded-video network. No build of the game carries a binding for
/// that network (the runtime registers no service under ServiceRegistry::SECOND_VIDEO_NETWORK),
/// so the network counts as unavailable: `isAvailable()` is false, `show` does nothing and
/// none of the events below is ever sent. Controls that offer its videos listen to
/// `dispatcher` all the same and stay hidden.
class AdColonyUtil final {
public:
    AdColonyUtil() = delete;

    // Events on `dispatcher`.
    static constexpr const char* EVENT_OPEN = "open";
    static constexpr const char* EVENT_COMPLETE = "complete";
    static constexpr const char* EVENT_CANCEL = "cancel";
    static constexpr const char* EVENT_ACTIVATE = "activate";
    static constexpr const char* EVENT_DEACTIVATE = "deactivate";

    // Tags of the controls that would show its videos.
    static constexpr const char* TAG_GOLD = "ad_gold";
    static constexpr const char* TAG_ASK = "ad_ask";

    static bool isAvailable() { return false; }
    /// Would show a video for the control tagged `tag`; with no network there is nothing to
    /// show.
    static void show(const std::string& tag);

    /// Lives for the whole process; listeners capture weakly or remove themselves.
    static const std::shared_ptr<rt::EventDispatcher>& dispatcher();
};

} // namespace game
