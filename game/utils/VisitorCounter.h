#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace rt {
class PictureLoader;
class Timer;
} // namespace rt

namespace game {

/// The visitor counter: the counter picture of an outside service, loaded out of sight at
/// start-up and every RELOAD_PERIOD after, so that the service counts the running copies of
/// the game. The player never sees it.
///
/// The address is the setting VISITOR_COUNTER_HOST (scheme and host of the service) followed
/// by "/cwidget/", the site key and "/ffffff000000.png". A site key other than 12 lower-case
/// letters and digits, or a host that is no http or https address, is refused (with a warning
/// that names the setting, not its value) and nothing is requested: settings may come from a
/// user file, and no value may change what the address points at.
///
/// All state is static; `init` runs once per run and the reload is never stopped.
class VisitorCounter final {
public:
    VisitorCounter() = delete;

    static constexpr std::chrono::milliseconds RELOAD_PERIOD{60'000};
    static constexpr std::size_t SITE_KEY_LENGTH = 12;
    /// Where the picture sits on the main stage, out of sight.
    static constexpr double HIDDEN_AT = -999;

    /// Once per run, from the hub, with the site key (a setting); later calls do nothing.
    static void init(std::string siteKey);

    /// The counter's address; empty before `init` or when it was refused.
    static const std::string& url() { return state().url_; }
    static bool isInit() { return state().isInit_; }
    /// The loader on the main stage; null before `init` or when the address was refused.
    static const std::shared_ptr<rt::PictureLoader>& loader();

    /// True for 12 lower-case ASCII letters and digits.
    static bool isSiteKey(const std::string& key);

private:
    /// What the class keeps for the run, in a slot of the current run: the next run starts
    /// afresh.
    struct State {
        std::string url_;
        bool isInit_ = false;
    };
    static State& state();
};

} // namespace game
