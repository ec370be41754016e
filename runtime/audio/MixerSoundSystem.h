#pragma once

#include "runtime/audio/SoundSystem.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

/// Sound over SDL2_mixer.
///
/// SDL_mixer hands a finished mixer channel to the next sound, and reports the finish on the
/// audio thread with only the channel number. So each mixer channel counts its starts (main
/// thread) and its finishes (audio thread, an atomic); the n-th sound on a channel has ended
/// once n finishes are counted. A stop or volume change first checks that count, which makes a
/// late call a no-op instead of reaching the channel's next sound.
///
/// Only one can be open at a time, since the mixer is process-wide.
class MixerSoundSystem final : public SoundSystem {
public:
    /// Opens the audio device and the mixer; null (with a log line) when that fails or a mixer
    /// is open already.
    static std::shared_ptr<MixerSoundSystem> open();
    ~MixerSoundSystem() override;

    std::shared_ptr<Sound> load(const std::filesystem::path& file) override;

    /// The mixer's own volume of a channel (0..128) as SDL_mixer holds it; for tests that check
    /// that a change reached, or did not reach, the mixer.
    static int mixerVolumeOf(int mixerChannel);
    /// The mixer channel a channel plays on; empty once its end has been delivered.
    std::optional<int> mixerChannelOf(const SoundChannel& channel) const;

    static constexpr int MIXER_CHANNELS = 64;

protected:
    std::optional<Voice> startVoice(const Sound& sound, int loops, double volume) override;
    void setVoiceVolume(Voice voice, double volume) override;
    void stopVoice(Voice voice) override;
    bool voiceEnded(Voice voice) const override;
    std::vector<Voice> takeEnded() override;

private:
    /// Keeps construction to `open`, while still letting make_shared reach the constructor.
    struct Token {
        explicit Token() = default;
    };

public:
    explicit MixerSoundSystem(Token);

private:
    /// Maps an unclipped volume onto the mixer's 0..128.
    static int mixerVolume(double volume);
    static int mixerChannelOf(Voice voice) { return static_cast<int>(voice >> 32); }

    std::array<std::uint32_t, MIXER_CHANNELS> started_{};
    /// Finishes per mixer channel already handed on by `takeEnded`.
    std::array<std::uint32_t, MIXER_CHANNELS> taken_{};
};

} // namespace rt
