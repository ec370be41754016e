#pragma once

#include "runtime/audio/SoundSystem.h"

#include <string>
#include <utility>
#include <vector>

namespace rt {

/// A silent back end for headless runs and tests: it plays nothing and records what was asked.
///
/// Every sound "plays" until the test ends it with `finish` (as if it had played out) or the
/// game stops it; its end is delivered by `deliverEnded()` like the real one's.
class RecordingSoundSystem final : public SoundSystem {
public:
    /// One start, as the game asked for it.
    struct Play {
        std::string name;
        int loops;
        double volume;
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

    RecordingSoundSystem() = default;

protected:
    std::optional<Voice> startVoice(const Sound& sound, int loops, double volume) override;
    void setVoiceVolume(Voice voice, double volume) override;
    void stopVoice(Voice voice) override;
    bool voiceEnded(Voice voice) const override;

private:
    struct Voiced {
        std::string name;
        double volume;
    };

    bool requireFiles_ = true;
    std::vector<Play> plays_;
    Voice nextVoice_ = 1;
    std::map<Voice, Voiced> sounding_;
};

} // namespace rt
