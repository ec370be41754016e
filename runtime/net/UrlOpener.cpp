#include "runtime/net/UrlOpener.h"

#include "runtime/Log.h"
#include "runtime/net/Url.h"

namespace rt {

bool UrlOpener::open(const std::string& url) {
    if (!Url::isWebAddress(url)) {
        Log::warning("browser: refused to open a non-web address (scheme \"" + Url::scheme(url) + "\")");
        return false;
    }
    // Host only: the rest of an address may carry a key of the user's.
    const auto hostStart = url.find("//") + 2;
    Log::info("browser: opening " + url.substr(0, url.find_first_of("/?#", hostStart)));
    return launch(url);
}

} // namespace rt
