#pragma once

#include "runtime/net/UrlOpener.h"

namespace rt {

/// Opens pages in the system browser through SDL.
class BrowserUrlOpener final : public UrlOpener {
protected:
    bool launch(const std::string& url) override;
};

} // namespace rt
