#pragma once

#include <functional>
#include <string>
#include <vector>

namespace rt {

/// Which other apps the device has installed, by package name.
class InstalledApps {
public:
    using Answer = std::function<void(const std::vector<std::string>& packages)>;

    virtual ~InstalledApps() = default;

    /// Answers on a later turn, on the main thread; an empty list when none are known.
    virtual void query(Answer answer) = 0;
};

} // namespace rt
