/*
 * Counts and logs each exit request, then calls the installed handler or, without one, posts
 * SDL_QUIT if SDL events are running.
 */
#include "runtime/services/DesktopAppExit.h"

#include "runtime/Log.h"

#include <SDL2/SDL.h>

namespace rt {

void DesktopAppExit::exit() {
    ++requests_;
    Log::info("app: exit requested");
    if (handler_) {
        handler_();
        return;
    }
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

} // namespace rt
