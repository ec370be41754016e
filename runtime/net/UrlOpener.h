#pragma once

#include <string>

namespace rt {

/// Opens web pages in the user's browser.
///
/// Only http and https addresses are handed on; anything else (a file, a script, another app's
/// scheme) is refused and logged, since the addresses may come from a server's answer.
/// Implementations: BrowserUrlOpener (SDL_OpenURL) and RecordingUrlOpener (tests, headless).
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    /// True when the address was handed to the browser.
    bool open(const std::string& url);

protected:
    virtual bool launch(const std::string& url) = 0;
};

} // namespace rt
