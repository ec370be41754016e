/*
 * Forwards each call to the sound system through a weak reference locked for the length of that
 * call. Once the system is gone, a channel still stores its volume, ignores stops and reports that
 * it is not playing.
 */
#include "runtime/audio/SoundChannel.h"

#include "runtime/audio/SoundSystem.h"

namespace rt {

SoundChannel::SoundChannel(std::weak_ptr<SoundSystem> system, Id id, std::string soundName, int loops,
                           double volume)
    : system_(std::move(system)), id_(id), soundName_(std::move(soundName)), loops_(loops), volume_(volume) {}

void SoundChannel::setVolume(double volume) {
    volume_ = volume;
    if (auto system = system_.lock())
        system->setChannelVolume(id_, volume);
}

void SoundChannel::stop() {
    if (auto system = system_.lock())
        system->stopChannel(id_);
}

bool SoundChannel::isPlaying() const {
    auto system = system_.lock();
    return system && system->isChannelPlaying(id_);
}

void SoundChannel::deliverEnd(SoundEnd reason) {
    // Set before the dispatch, so a listener can already read endReason().
    endReason_ = reason;
    Event event(SOUND_COMPLETE);
    dispatchEvent(event);
}

} // namespace rt
