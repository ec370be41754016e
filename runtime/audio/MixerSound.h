#pragma once

#include "runtime/audio/Sound.h"

#include <memory>

struct Mix_Chunk;

namespace rt {

/// A sound decoded into an SDL2_mixer sample. Made by MixerSoundSystem::load.
class MixerSound final : public Sound {
public:
    /// Takes ownership of `chunk`.
    MixerSound(std::string name, Mix_Chunk* chunk);

    Mix_Chunk* chunk() const { return chunk_.get(); }

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk_;
};

} // namespace rt
