#pragma once

namespace rt {

/// How the app's sound mixes with other audio and the device's silent switch.
enum class AudioPlaybackMode {
    /// Follows the silent switch and mixes with other apps' audio.
    Ambient,
    /// Follows the silent switch and silences other apps' audio.
    SoloAmbient,
    /// Plays even with the silent switch on.
    Media,
};

/// The audio session of the device.
class AudioMode {
public:
    virtual ~AudioMode() = default;

    virtual void setMode(AudioPlaybackMode mode) = 0;
    virtual AudioPlaybackMode mode() const = 0;
};

} // namespace rt
