/*
 * Passes the address to SDL and turns a nonzero result into a logged warning and false.
 */
#include "runtime/net/BrowserUrlOpener.h"

#include "runtime/Log.h"

#include <SDL2/SDL.h>

namespace rt {

bool BrowserUrlOpener::launch(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::warning(std::string("browser: cannot open the page: ") + SDL_GetError());
        return false;
    }
    return true;
}

} // namespace rt
