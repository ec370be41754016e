/*
 * Keeps a table of channels from their start until their end is delivered, and a second one from
 * back-end voice to channel id. stopChannel only marks a record and queues its id; deliverEnded
 * joins that queue with the voices that played out, removes the records and then tells the
 * channels. Until then a stopped channel still counts as active, though no longer as playing.
 */
#include "runtime/audio/SoundSystem.h"

#include <algorithm>

namespace rt {

std::shared_ptr<SoundChannel> SoundSystem::play(const std::shared_ptr<Sound>& sound, int loops,
                                                double volume) {
    if (!sound)
        return nullptr;
    loops = std::max(loops, 0);
    const auto voice = startVoice(*sound, loops, volume);
    // A failed start uses up no id and leaves no record.
    if (!voice)
        return nullptr;
    const SoundChannel::Id id = nextId_++;
    auto channel = std::make_shared<SoundChannel>(weak_from_this(), id, sound->name(), loops, volume);
    channels_.emplace(id, Record{*voice, channel, sound, std::nullopt});
    voices_.emplace(*voice, id);
    return channel;
}

void SoundSystem::setChannelVolume(SoundChannel::Id id, double volume) {
    auto it = channels_.find(id);
    if (it != channels_.end() && !it->second.ended)
        setVoiceVolume(it->second.voice, volume);
}

void SoundSystem::stopChannel(SoundChannel::Id id) {
    auto it = channels_.find(id);
    if (it == channels_.end() || it->second.ended)
        return;
    // A voice that has already played out is reported as such, not as stopped.
    it->second.ended = voiceEnded(it->second.voice) ? SoundEnd::PlayedOut : SoundEnd::Stopped;
    stopVoice(it->second.voice);
    stopped_.push_back(id);
}

bool SoundSystem::isChannelPlaying(SoundChannel::Id id) const {
    auto it = channels_.find(id);
    return it != channels_.end() && !it->second.ended && !voiceEnded(it->second.voice);
}

std::optional<SoundSystem::Voice> SoundSystem::voiceOf(SoundChannel::Id id) const {
    auto it = channels_.find(id);
    if (it == channels_.end())
        return std::nullopt;
    return it->second.voice;
}

void SoundSystem::stopAll() {
    // stopChannel erases nothing from channels_, so the loop's iterators stay valid.
    for (auto& [id, record] : channels_)
        stopChannel(id);
}

void SoundSystem::deliverEnded() {
    std::vector<SoundChannel::Id> due = std::move(stopped_);
    // A moved-from vector has no promised content, so it is emptied explicitly. Stops made by
    // listeners further down wait here for the next call.
    stopped_.clear();
    for (const Voice voice : takeEnded()) {
        auto found = voices_.find(voice);
        if (found == voices_.end())
            continue;
        Record& record = channels_.at(found->second);
        // A reason recorded by stopChannel is kept.
        if (!record.ended)
            record.ended = SoundEnd::PlayedOut;
        due.push_back(found->second);
    }
    // In start order, as one pass over the table would give them.
    std::sort(due.begin(), due.end());
    // A stopped channel whose voice takeEnded also reports is in the list twice.
    due.erase(std::unique(due.begin(), due.end()), due.end());
    std::vector<std::shared_ptr<SoundChannel>> ended;
    std::vector<SoundEnd> reasons;
    for (const SoundChannel::Id id : due) {
        auto it = channels_.find(id);
        if (it == channels_.end())
            continue;
        // When nobody holds the channel any more there is no event to send, but its record still
        // goes.
        if (auto channel = it->second.channel.lock()) {
            ended.push_back(std::move(channel));
            reasons.push_back(*it->second.ended);
        }
        voices_.erase(it->second.voice);
        channels_.erase(it);
    }
    // Listeners run after the bookkeeping, so one that plays or stops a sound sees a
    // consistent table.
    for (std::size_t i = 0; i < ended.size(); ++i)
        ended[i]->deliverEnd(reasons[i]);
}

} // namespace rt
