#pragma once

#include "runtime/Clock.h"
#include "runtime/audio/SoundSystem.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

/// A silent back end for headless runs and tests: it plays nothing and records what was asked.
///
/// Given a clock, a sound whose length is known (a WAV file) plays out as the mixer would play
/// it: its voice ends once its length times its plays have passed on that clock, and the end
/// is delivered by `deliverEnded()` like the real one's. Without a clock, or for a sound of
/// unknown length, it plays until the test ends it with `finish` (as if it had played out) or
/// the game stops it. Ended voices are found by their end times, not by looking at every
/// voice each frame.
class RecordingSoundSystem final : public SoundSystem {
public:
    /// The clock (often the runtime's, which outlives the system) decides when sounds end.
    explicit RecordingSoundSystem(const Clock* clock = nullptr) : clock_(clock) {}

    /// One start, as the game asked for it.
    struct Play {
        std::string name;
        int loops;
        double volume;
        /// The back end's channel it sounds on, numbered from 1 in start order.
        std::uint64_t channel = 0;
        bool operator==(const Play&) const = default;
    };

    /// Succeeds for any existing file, or for any name at all when `requireFiles` is off.
    std::shared_ptr<Sound> load(const std::filesystem::path& file) override;
    void setRequireFiles(bool require) { requireFiles_ = require; }

    /// Every start so far, oldest first.
    const std::vector<Play>& plays() const { return plays_; }
    void clearPlays() { plays_.clear(); }
    /// Names of the channels that sound now, in start order.
    std::vector<std::string> playingNames() const;
    /// The channels that sound now, in start order, each with the volume the back end was last
    /// given (0 while muted).
    std::vector<std::pair<std::string, double>> playingVolumes() const;
    /// Makes a channel end as if it had played to its end.
    void finish(const SoundChannel& channel);
    /// The volume the back end was last given for a channel that sounds now; empty once it
    /// has ended.
    std::optional<double> backEndVolume(const SoundChannel& channel) const;

protected:
    std::optional<Voice> startVoice(const Sound& sound, int loops, double volume) override;
    void setVoiceVolume(Voice voice, double volume) override;
    void stopVoice(Voice voice) override;
    bool voiceEnded(Voice voice) const override;
    std::vector<Voice> takeEnded() override;

private:
    using Endings = std::multimap<std::chrono::milliseconds, SoundSystem::Voice>;
    struct Voiced {
        std::string name;
        double volume;
        std::optional<Endings::iterator> end;
    };

    bool playedOut(const Voiced& voiced) const;
    /// Forgets a voice that ends some other way than playing out.
    bool forget(Voice voice);

    const Clock* clock_;
    bool requireFiles_ = true;
    std::vector<Play> plays_;
    Voice nextVoice_ = 1;
    std::map<Voice, Voiced> sounding_;
    /// Voices with an end time, soonest first; an entry whose voice was stopped meanwhile is
    /// skipped when its time comes.
    Endings endings_;
    /// Voices ended by `finish`, not yet taken.
    std::vector<Voice> finished_;
};

} // namespace rt
