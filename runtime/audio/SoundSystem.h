#pragma once

#include "runtime/audio/Sound.h"
#include "runtime/audio/SoundChannel.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace rt {

/// The sound back end: loads sounds and plays them on channels.
///
/// Owned by shared_ptr (the Runtime holds it); channels keep a weak reference, so a channel
/// that outlives its system just does nothing. Everything here runs on the main thread; a back
/// end that learns of an ended sound on another thread only marks it there, and
/// `deliverEnded()`, called once per frame, turns the marks into SOUND_COMPLETE events.
///
/// This base keeps the channel bookkeeping; a back end supplies the voices (MixerSoundSystem
/// over SDL2_mixer, RecordingSoundSystem for headless runs and tests).
class SoundSystem : public std::enable_shared_from_this<SoundSystem> {
public:
    virtual ~SoundSystem() = default;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    /// Reads a sound file; null when it cannot be read.
    virtual std::shared_ptr<Sound> load(const std::filesystem::path& file) = 0;

    /// Starts `sound` from its beginning. `loops` is the number of times it loops back to its
    /// start after the first play (below 0 counts as 0); `volume` is kept as given. Null when
    /// the sound is null or no channel is free.
    std::shared_ptr<SoundChannel> play(const std::shared_ptr<Sound>& sound, int loops, double volume);
    /// Stops every playing channel.
    void stopAll();
    /// Sends SOUND_COMPLETE for every channel that ended since the last call. Main thread, once
    /// per frame (after the frame's work).
    void deliverEnded();
    /// Channels started and not yet delivered as ended.
    std::size_t activeChannelCount() const { return channels_.size(); }

protected:
    SoundSystem() = default;

    /// The back end's handle of one playing sound.
    using Voice = std::uint64_t;
    virtual std::optional<Voice> startVoice(const Sound& sound, int loops, double volume) = 0;
    virtual void setVoiceVolume(Voice voice, double volume) = 0;
    virtual void stopVoice(Voice voice) = 0;
    /// True once the voice has stopped sounding, whatever the reason. Must be cheap.
    virtual bool voiceEnded(Voice voice) const = 0;
    /// The voices that have played out since the last call (any order; voices already stopped
    /// may be among them). Called once per delivery, so that only what ended is looked at,
    /// however many channels are open.
    virtual std::vector<Voice> takeEnded() = 0;
    /// The voice of a channel that has not yet been delivered as ended.
    std::optional<Voice> voiceOf(SoundChannel::Id id) const;

private:
    friend class SoundChannel;
    void setChannelVolume(SoundChannel::Id id, double volume);
    void stopChannel(SoundChannel::Id id);
    bool isChannelPlaying(SoundChannel::Id id) const;

    struct Record {
        Voice voice;
        std::weak_ptr<SoundChannel> channel;
        /// Keeps the sample data alive while it plays, even when the caller lets go.
        std::shared_ptr<Sound> sound;
        std::optional<SoundEnd> ended;
    };

    SoundChannel::Id nextId_ = 1;
    std::map<SoundChannel::Id, Record> channels_;
    std::unordered_map<Voice, SoundChannel::Id> voices_;
    /// Channels stopped since the last delivery.
    std::vector<SoundChannel::Id> stopped_;
};

} // namespace rt
