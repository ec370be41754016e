#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/audio/SoundChannel.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace rt {
class Sound;
class SoundSystem;
} // namespace rt

namespace game {

/// Plays library sounds by class name under one master volume that every playing sound
/// follows at once.
///
/// Each sound class is loaded once, on first use, and kept for the run. A channel started here
/// is followed (its volume set to master × its own factor at every master change) until it
/// ends; the follower holds the channel, so a caller may drop it and the sound still follows.
/// Factors above 1 pass unclamped and are clipped only by the mixer.
class SoundMaster final {
public:
    SoundMaster() = default;

    /// Finds the file of a sound class; empty when there is no such class.
    using Resolver = std::function<std::optional<std::filesystem::path>(const std::string& className)>;

    /// The master volume, always within 0..1.
    static double volume() { return current().volume_; }
    /// Clamps to 0..1, stores it, and announces rt::Event::CHANGE on `dispatcher()`, so every
    /// followed channel takes the new level at once.
    static void setVolume(double volume);
    /// Made by the first `play`; null before.
    static std::shared_ptr<rt::EventDispatcher> dispatcher() { return current().dispatcher_; }

    /// Starts the library sound `className` from its beginning, looping `loops` times after
    /// the first play (truncated towards zero), at master × `factor`. Null when there is no
    /// such class or no free channel; a missing class is not remembered, so it is looked up
    /// again next time.
    static std::shared_ptr<rt::SoundChannel> play(const std::string& className, double loops = 0,
                                                  double factor = 1);
    /// Stops every playing sound of the platform; held channels elsewhere keep their references.
    static void stopAll();

    /// Replaces the class lookup. The default asks the asset library (LinkageManager) and, when
    /// no library is set, the build's generated sounds folder.
    static void setResolver(Resolver resolver);

private:
    static std::optional<std::filesystem::path> defaultResolve(const std::string& className);
    static void follow(const std::shared_ptr<rt::SoundChannel>& channel, double factor);

    /// The run's sound master (a slot of the current run): the next run starts at volume 1
    /// with no sounds loaded and nothing followed.
    static SoundMaster& current();

    double volume_ = 1;
    std::shared_ptr<rt::EventDispatcher> dispatcher_;
    Resolver resolver_;
    /// One sound object per class name, for the sound system it was loaded from.
    std::weak_ptr<rt::SoundSystem> system_;
    std::map<std::string, std::shared_ptr<rt::Sound>> sounds_;
    /// The end of each followed channel, which stops its following.
    std::map<rt::ListenerId, rt::ListenerHandle> followers_;
};

} // namespace game
