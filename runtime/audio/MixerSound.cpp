/*
 * Binds the mixer sample to the sound's lifetime: the deleter frees it when the sound dies.
 */
#include "runtime/audio/MixerSound.h"

#include <SDL2/SDL_mixer.h>

namespace rt {

MixerSound::MixerSound(std::string name, Mix_Chunk* chunk) : Sound(std::move(name)), chunk_(chunk) {}

void MixerSound::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

} // namespace rt
