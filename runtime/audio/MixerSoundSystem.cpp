#include "runtime/audio/MixerSoundSystem.h"

#include "runtime/Log.h"
#include "runtime/audio/MixerSound.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <cmath>

namespace rt {

namespace {

// The finish callback is a plain C function without user data, so its counters are global;
// `mixerOpen` ensures that only one system uses them at a time.
std::array<std::atomic<std::uint32_t>, MixerSoundSystem::MIXER_CHANNELS> finished{};
std::atomic<bool> mixerOpen{false};

// Audio thread (or inside Mix_HaltChannel on the main thread): count only, never call the mixer.
void onChannelFinished(int channel) {
    if (channel >= 0 && channel < MixerSoundSystem::MIXER_CHANNELS)
        finished[static_cast<std::size_t>(channel)].fetch_add(1, std::memory_order_release);
}

} // namespace

MixerSoundSystem::MixerSoundSystem(Token) {}

std::shared_ptr<MixerSoundSystem> MixerSoundSystem::open() {
    if (mixerOpen.exchange(true)) {
        Log::warning("sound: a mixer is open already");
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("sound: no audio device: ") + SDL_GetError());
        mixerOpen = false;
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::warning(std::string("sound: cannot open the mixer: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixerOpen = false;
        return nullptr;
    }
    for (auto& count : finished)
        count.store(0);
    Mix_AllocateChannels(MIXER_CHANNELS);
    Mix_ChannelFinished(onChannelFinished);
    return std::make_shared<MixerSoundSystem>(Token{});
}

MixerSoundSystem::~MixerSoundSystem() {
    Mix_HaltChannel(-1);
    Mix_ChannelFinished(nullptr);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerOpen = false;
}

std::shared_ptr<Sound> MixerSoundSystem::load(const std::filesystem::path& file) {
    Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
    if (!chunk) {
        Log::warning("sound: cannot read " + file.string() + ": " + Mix_GetError());
        return nullptr;
    }
    return std::make_shared<MixerSound>(file.stem().string(), chunk);
}

int MixerSoundSystem::mixerVolume(double volume) {
    if (!(volume > 0)) // also NaN
        return 0;
    if (volume >= 1)
        return MIX_MAX_VOLUME;
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

int MixerSoundSystem::mixerVolumeOf(int mixerChannel) {
    return Mix_Volume(mixerChannel, -1);
}

std::optional<int> MixerSoundSystem::mixerChannelOf(const SoundChannel& channel) const {
    if (auto voice = voiceOf(channel.id()))
        return mixerChannelOf(*voice);
    return std::nullopt;
}

std::optional<SoundSystem::Voice> MixerSoundSystem::startVoice(const Sound& sound, int loops, double volume) {
    const auto* mixerSound = dynamic_cast<const MixerSound*>(&sound);
    if (!mixerSound)
        return std::nullopt;
    // We pick the channel ourselves so that its volume is set before the first sample is mixed.
    // Only this thread starts sounds, so a channel seen idle stays idle until we start it; and a
    // channel reads idle only after its finish has been counted.
    for (int channel = 0; channel < MIXER_CHANNELS; ++channel) {
        if (Mix_Playing(channel))
            continue;
        Mix_Volume(channel, mixerVolume(volume));
        if (Mix_PlayChannel(channel, mixerSound->chunk(), loops) != channel) {
            Log::warning("sound: cannot play " + sound.name() + ": " + Mix_GetError());
            return std::nullopt;
        }
        const std::uint32_t ordinal = ++started_[static_cast<std::size_t>(channel)];
        return (static_cast<Voice>(channel) << 32) | ordinal;
    }
    Log::warning("sound: no free channel for " + sound.name());
    return std::nullopt;
}

void MixerSoundSystem::setVoiceVolume(Voice voice, double volume) {
    if (!voiceEnded(voice))
        Mix_Volume(mixerChannelOf(voice), mixerVolume(volume));
}

void MixerSoundSystem::stopVoice(Voice voice) {
    if (!voiceEnded(voice))
        Mix_HaltChannel(mixerChannelOf(voice));
}

bool MixerSoundSystem::voiceEnded(Voice voice) const {
    const auto channel = static_cast<std::size_t>(mixerChannelOf(voice));
    const auto ordinal = static_cast<std::uint32_t>(voice & 0xffffffffu);
    // Wrap-safe: a channel would need four billion plays to matter.
    return static_cast<std::int32_t>(finished[channel].load(std::memory_order_acquire) - ordinal) >= 0;
}

std::vector<SoundSystem::Voice> MixerSoundSystem::takeEnded() {
    // The mixer's channels are few and fixed: each finish counted since the last call is the
    // end of the next sound started on that channel.
    std::vector<Voice> ended;
    for (std::size_t channel = 0; channel < taken_.size(); ++channel) {
        const std::uint32_t finishes = finished[channel].load(std::memory_order_acquire);
        for (; taken_[channel] != finishes; ++taken_[channel])
            ended.push_back((static_cast<Voice>(channel) << 32) | (taken_[channel] + 1));
    }
    return ended;
}

} // namespace rt
