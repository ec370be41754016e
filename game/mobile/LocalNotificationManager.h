#pragma once

namespace game {

/// The reminder operations. The game posts no reminder on any platform: the schedules are
/// asked for at the usual moments (the notification option, a fever start, the title, every
/// game start, a redeemed coupon, the first ending, the escape bought with lemons) and nothing
/// reaches the device.
class LocalNotificationManager final {
public:
    LocalNotificationManager() = delete;

    /// True on Android, where the notification option is not offered at all.
    static bool isAndroidOff();
    /// The fever reminder; posts nothing.
    static void alwaysFever();
    static void initNotification() {}
    static void removeFever() {}
    static void removeNewuser() {}
    static void removeNothing() {}
};

} // namespace game
