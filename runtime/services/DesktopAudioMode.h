#pragma once

#include "runtime/services/AudioMode.h"

namespace rt {

/// A desktop has no silent switch: the mode is kept and logged, and changes nothing.
class DesktopAudioMode final : public AudioMode {
public:
    void setMode(AudioPlaybackMode mode) override;
    AudioPlaybackMode mode() const override { return mode_; }

private:
    AudioPlaybackMode mode_ = AudioPlaybackMode::SoloAmbient;
};

} // namespace rt
