#pragma once

#include "runtime/ListenerHandle.h"

#include <chrono>
#include <memory>

namespace rt {
class Event;
class EventDispatcher;
class Timer;
} // namespace rt

namespace game {

/// The idle income: once a second, while the app is in the foreground and the game or an ending
/// shows, the per-second income is added to the lemons; every 30 seconds from stage 2 on, and in
/// the same scenes, a one-in-two chance of one free falling lemon. Every scene change refreshes
/// the income texts. Nothing is paid for time on the title, in the background or while the app
/// is closed, and nothing is caught up later.
///
/// One instance for the run (`Framework::current().goldTimer`), made after `Framework::current().scene`; both
/// timers start with it and run until it is destroyed.
class GoldTimer final {
public:
    static constexpr std::chrono::milliseconds INCOME_PERIOD{1'000};
    static constexpr std::chrono::milliseconds LEMON_CHANCE_PERIOD{30'000};

    GoldTimer();
    ~GoldTimer();
    GoldTimer(const GoldTimer&) = delete;
    GoldTimer& operator=(const GoldTimer&) = delete;

private:
    void onIncome(rt::Event& e);
    void onLemonChance(rt::Event& e);
    void onSceneChange(rt::Event& e);

    std::shared_ptr<rt::Timer> income_;
    std::shared_ptr<rt::Timer> lemonChance_;
    rt::ListenerHandle incomeTick_;
    rt::ListenerHandle lemonTick_;
    rt::ListenerHandle sceneChange_;
};

} // namespace game
