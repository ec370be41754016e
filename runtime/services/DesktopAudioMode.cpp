/*
 * Stores the requested audio mode and logs its name; a value other than the two ambient modes is
 * logged as "media".
 */
#include "runtime/services/DesktopAudioMode.h"

#include "runtime/Log.h"

namespace rt {

void DesktopAudioMode::setMode(AudioPlaybackMode mode) {
    mode_ = mode;
    const char* name = mode == AudioPlaybackMode::Ambient       ? "ambient"
                       : mode == AudioPlaybackMode::SoloAmbient ? "solo ambient"
                                                                : "media";
    Log::info(std::string("audio mode: ") + name);
}

} // namespace rt
