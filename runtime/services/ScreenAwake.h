#pragma once

namespace rt {

/// Keeps the screen from dimming or locking while the app runs.
class ScreenAwake {
public:
    virtual ~ScreenAwake() = default;

    virtual void setKeepAwake(bool keepAwake) = 0;
    virtual bool keepAwake() const = 0;
};

} // namespace rt
