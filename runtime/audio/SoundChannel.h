#pragma once

#include "runtime/EventDispatcher.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rt {

class SoundSystem;

/// Why a channel stopped sounding.
enum class SoundEnd { PlayedOut, Stopped };

/// One playing instance of a sound.
///
/// A channel is a handle: its number is never reused in a run, so a stop or a volume change
/// made after the sound has ended does nothing, even when the back end has already given the
/// same mixer channel to another sound. Dropping the last reference does not stop the sound.
///
/// Sends SOUND_COMPLETE once, on the main thread and never inside a call of the game's, when
/// the sound has ended for any reason; `endReason()` tells which.
class SoundChannel final : public EventDispatcher {
public:
    static constexpr const char* SOUND_COMPLETE = "soundComplete";
    using Id = std::uint64_t;

    /// Made by SoundSystem::play only.
    SoundChannel(std::weak_ptr<SoundSystem> system, Id id, std::string soundName, int loops, double volume);

    Id id() const { return id_; }
    const std::string& soundName() const { return soundName_; }
    /// Times the sound loops back to its start after the first play.
    int loops() const { return loops_; }
    /// The volume as set, unclipped: factors above 1 stay as they are and are clipped only by
    /// the mixer.
    double volume() const { return volume_; }
    void setVolume(double volume);
    void stop();
    bool isPlaying() const;
    /// Empty until SOUND_COMPLETE has been sent.
    std::optional<SoundEnd> endReason() const { return endReason_; }

private:
    friend class SoundSystem;
    void deliverEnd(SoundEnd reason);

    std::weak_ptr<SoundSystem> system_;
    Id id_;
    std::string soundName_;
    int loops_;
    double volume_;
    std::optional<SoundEnd> endReason_;
};

} // namespace rt
