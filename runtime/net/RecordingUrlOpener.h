#pragma once

#include "runtime/net/UrlOpener.h"

#include <string>
#include <vector>

namespace rt {

/// Keeps the addresses it would have opened, for tests and headless runs.
class RecordingUrlOpener final : public UrlOpener {
public:
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    bool launch(const std::string& url) override;

private:
    std::vector<std::string> opened_;
};

} // namespace rt
