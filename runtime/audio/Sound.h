#pragma once

#include <string>

namespace rt {

/// A loaded sound that can be played any number of times at once. Made by a SoundSystem's
/// `load`; the back end keeps its sample data in a subclass. Callers share it by shared_ptr;
/// channels that play it keep it alive until they end.
class Sound {
public:
    explicit Sound(std::string name) : name_(std::move(name)) {}
    virtual ~Sound() = default;
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    /// The name the sound was loaded under (the file's stem), for logs and recordings.
    const std::string& name() const { return name_; }

private:
    std::string name_;
};

} // namespace rt
