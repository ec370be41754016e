#pragma once

#include "runtime/audio/Sound.h"

#include <chrono>
#include <optional>

namespace rt {

/// A sound of the recording back end: no samples, only how long one play of it lasts (known
/// for WAV files; a sound of unknown length plays until it is stopped or finished by hand).
class RecordedSound final : public Sound {
public:
    RecordedSound(std::string name, std::optional<std::chrono::milliseconds> length)
        : Sound(std::move(name)), length_(length) {}

    const std::optional<std::chrono::milliseconds>& length() const { return length_; }

private:
    std::optional<std::chrono::milliseconds> length_;
};

} // namespace rt
