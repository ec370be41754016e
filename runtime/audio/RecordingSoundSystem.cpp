#include "runtime/audio/RecordingSoundSystem.h"

#include "runtime/Log.h"

namespace rt {

std::shared_ptr<Sound> RecordingSoundSystem::load(const std::filesystem::path& file) {
    std::error_code error;
    if (requireFiles_ && !std::filesystem::is_regular_file(file, error)) {
        Log::warning("sound: cannot read " + file.string());
        return nullptr;
    }
    return std::make_shared<Sound>(file.stem().string());
}

std::vector<std::string> RecordingSoundSystem::playingNames() const {
    std::vector<std::string> names;
    for (const auto& [voice, sounding] : sounding_)
        names.push_back(sounding.name);
    return names;
}

std::vector<std::pair<std::string, double>> RecordingSoundSystem::playingVolumes() const {
    std::vector<std::pair<std::string, double>> out;
    for (const auto& [voice, sounding] : sounding_)
        out.emplace_back(sounding.name, sounding.volume);
    return out;
}

void RecordingSoundSystem::finish(const SoundChannel& channel) {
    if (auto voice = voiceOf(channel.id()))
        sounding_.erase(*voice);
}

std::optional<double> RecordingSoundSystem::backEndVolume(const SoundChannel& channel) const {
    auto voice = voiceOf(channel.id());
    if (!voice)
        return std::nullopt;
    auto it = sounding_.find(*voice);
    if (it == sounding_.end())
        return std::nullopt;
    return it->second.volume;
}

std::optional<SoundSystem::Voice> RecordingSoundSystem::startVoice(const Sound& sound, int loops,
                                                                   double volume) {
    plays_.push_back(Play{sound.name(), loops, volume});
    const Voice voice = nextVoice_++;
    sounding_.emplace(voice, Voiced{sound.name(), volume});
    return voice;
}

void RecordingSoundSystem::setVoiceVolume(Voice voice, double volume) {
    auto it = sounding_.find(voice);
    if (it != sounding_.end())
        it->second.volume = volume;
}

void RecordingSoundSystem::stopVoice(Voice voice) {
    sounding_.erase(voice);
}

bool RecordingSoundSystem::voiceEnded(Voice voice) const {
    return !sounding_.contains(voice);
}

} // namespace rt
