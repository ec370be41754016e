/*
 * Plays nothing, but keeps books on what would be sounding. startVoice() logs the play and enters
 * the voice in sounding_, and with a clock and a known length also in endings_, sorted by end
 * time. A voice leaves through stopVoice(), finish() or takeEnded(). One whose time is up stays in
 * sounding_ until takeEnded() collects it, so playedOut() lets queries treat it as over before
 * then.
 */
#include "runtime/audio/RecordingSoundSystem.h"

#include "runtime/Log.h"
#include "runtime/audio/RecordedSound.h"

#include <SDL2/SDL.h>

namespace rt {

namespace {

/// The length of one play of a WAV file, from its format and sample count; empty for a file
/// SDL does not read as WAV.
std::optional<std::chrono::milliseconds> wavLength(const std::filesystem::path& file) {
    SDL_AudioSpec wav;
    Uint8* samples = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &wav, &samples, &bytes))
        return std::nullopt;
    // Only the byte count is needed, so the samples are released at once.
    SDL_FreeWAV(samples);
    // One frame is a sample for each channel: 16-bit stereo gives 2 * 2 = 4 bytes.
    const std::uint64_t frameBytes = std::uint64_t(SDL_AUDIO_BITSIZE(wav.format) / 8) * wav.channels;
    if (frameBytes == 0 || wav.freq <= 0)
        return std::nullopt;
    // Rounded up: a voice is over only once its last sample has played.
    const std::uint64_t frames = bytes / frameBytes;
    // At 44100 Hz, 44100 frames give 1000 ms and 44101 give 1001.
    return std::chrono::milliseconds((frames * 1000 + std::uint64_t(wav.freq) - 1) / std::uint64_t(wav.freq));
}

} // namespace

std::shared_ptr<Sound> RecordingSoundSystem::load(const std::filesystem::path& file) {
    std::error_code error;
    // The error_code overload reports failure as false instead of throwing. Without requireFiles_,
    // a missing file still loads, as a sound of unknown length.
    const bool exists = std::filesystem::is_regular_file(file, error);
    if (requireFiles_ && !exists) {
        Log::warning("sound: cannot read " + file.string());
        return nullptr;
    }
    return std::make_shared<RecordedSound>(file.stem().string(), exists ? wavLength(file) : std::nullopt);
}

std::vector<std::string> RecordingSoundSystem::playingNames() const {
    std::vector<std::string> names;
    for (const auto& [voice, sounding] : sounding_)
        if (!playedOut(sounding))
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
    // forget() succeeds only for a voice still in sounding_, so a stopped voice or a second
    // finish() queues no ending.
    if (auto voice = voiceOf(channel.id()); voice && forget(*voice))
        finished_.push_back(*voice);
}

std::optional<double> RecordingSoundSystem::backEndVolume(const SoundChannel& channel) const {
    auto voice = voiceOf(channel.id());
    if (!voice)
        return std::nullopt;
    auto it = sounding_.find(*voice);
    if (it == sounding_.end() || playedOut(it->second))
        return std::nullopt;
    return it->second.volume;
}

std::optional<SoundSystem::Voice> RecordingSoundSystem::startVoice(const Sound& sound, int loops,
                                                                   double volume) {
    // Numbers are not reused from play to play, so a late call for an old voice cannot reach a
    // newer one.
    const Voice voice = nextVoice_++;
    plays_.push_back(Play{sound.name(), loops, volume, voice});
    std::optional<Endings::iterator> end;
    const auto* recorded = dynamic_cast<const RecordedSound*>(&sound);
    // loops counts the repeats after the first play: 500 ms with loops 2 ends 1500 ms from now.
    // The sum is widened first so that a large loops cannot overflow int.
    if (clock_ && recorded && recorded->length())
        end = endings_.emplace(clock_->runTime() + *recorded->length() * (std::int64_t(loops) + 1), voice);
    sounding_.emplace(voice, Voiced{sound.name(), volume, end});
    return voice;
}

void RecordingSoundSystem::setVoiceVolume(Voice voice, double volume) {
    auto it = sounding_.find(voice);
    if (it != sounding_.end() && !playedOut(it->second))
        it->second.volume = volume;
}

void RecordingSoundSystem::stopVoice(Voice voice) {
    forget(voice);
}

bool RecordingSoundSystem::forget(Voice voice) {
    auto it = sounding_.find(voice);
    if (it == sounding_.end())
        return false;
    // Erased first, because the iterator lives in the sounding_ entry. Left behind, it would make
    // takeEnded() report a voice that was stopped.
    if (it->second.end)
        endings_.erase(*it->second.end);
    sounding_.erase(it);
    return true;
}

bool RecordingSoundSystem::playedOut(const Voiced& voiced) const {
    // startVoice() sets end only when it has a clock, so voices without one stop here at the first
    // test.
    return voiced.end && clock_->runTime() >= (*voiced.end)->first;
}

bool RecordingSoundSystem::voiceEnded(Voice voice) const {
    auto it = sounding_.find(voice);
    // A voice no longer listed has been stopped, finished or collected, and counts as ended.
    return it == sounding_.end() || playedOut(it->second);
}

std::vector<SoundSystem::Voice> RecordingSoundSystem::takeEnded() {
    // Voices finished by hand come first and are delivered even without a clock.
    std::vector<Voice> ended = std::move(finished_);
    finished_.clear();
    if (!clock_)
        return ended;
    const auto now = clock_->runTime();
    // Earliest end first. The bound is inclusive like the one in playedOut(), so a voice due at
    // exactly now is both over and collected.
    while (!endings_.empty() && endings_.begin()->first <= now) {
        const Voice voice = endings_.begin()->second;
        endings_.erase(endings_.begin());
        sounding_.erase(voice);
        ended.push_back(voice);
    }
    return ended;
}

} // namespace rt
