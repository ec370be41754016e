#include "runtime/services/SdlScreenAwake.h"

#include "runtime/Log.h"

#include <SDL2/SDL.h>

namespace rt {

void SdlScreenAwake::setKeepAwake(bool keepAwake) {
    keepAwake_ = keepAwake;
    // Without a video subsystem (headless) there is no screen saver to switch; the wish is kept.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (keepAwake)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
    Log::info(keepAwake ? "screen: kept awake" : "screen: may sleep");
}

} // namespace rt
