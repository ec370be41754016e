#pragma once

#include "runtime/Event.h"
#include "runtime/services/AdFormat.h"

#include <string>

namespace rt {

/// What an ad network reports, sent on the AdNetwork itself on the main thread.
class AdEvent final : public Event {
public:
    /// The network is set up; ads may be loaded.
    static constexpr const char* INITIALISED = "adsInitialised";
    static constexpr const char* LOADED = "adLoaded";
    static constexpr const char* LOAD_FAILED = "adLoadFailed";
    static constexpr const char* SHOWN = "adShown";
    static constexpr const char* SHOW_FAILED = "adShowFailed";
    /// A rewarded video was watched far enough; sent before its DISMISSED.
    static constexpr const char* REWARDED = "adRewarded";
    static constexpr const char* DISMISSED = "adDismissed";

    AdEvent(std::string type, AdFormat format, std::string message = {})
        : Event(std::move(type)), format_(format), message_(std::move(message)) {}

    /// The ad's format; INITIALISED concerns none and carries Banner.
    AdFormat format() const { return format_; }
    /// The reason of a failure; empty otherwise.
    const std::string& message() const { return message_; }

private:
    AdFormat format_;
    std::string message_;
};

} // namespace rt
