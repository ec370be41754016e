#pragma once

#include <string>

namespace game {

/// The version switch. Until its request is built it asks nothing, which reads as "no update".
class VersionCheck final {
public:
    explicit VersionCheck(std::string url);

    const std::string& url() const { return url_; }

private:
    std::string url_;
};

} // namespace game
