#pragma once

namespace rt {

/// Ends the application at the app's request.
class AppExit {
public:
    virtual ~AppExit() = default;

    /// Asks the application to end. The run loop ends after the current frame; nothing is
    /// torn down inside the call.
    virtual void exit() = 0;
};

} // namespace rt
