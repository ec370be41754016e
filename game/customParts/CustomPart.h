#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

#include <memory>
#include <string>

namespace game {

class CustomData;

/// A library clip that draws one part of the pet from the looks record: frame n + 1 shows
/// choice n of its part (`label`, a property name of CustomData).
///
/// It follows the run's live looks from its first showing until it first leaves the stage, and
/// keeps its last frame if shown again; `removeEvent` ends the following for good (a can card
/// shows a saved can's looks instead).
class CustomPart : public rt::MovieClip {
public:
    explicit CustomPart(std::string label);

    const std::string& label() const { return label_; }

    /// Starts following the live looks (unless the following has ended).
    void initEvent();
    /// Stops following, for good.
    void removeEvent();
    /// Shows `choice` of the part.
    void show(std::uint32_t choice);

protected:
    void symbolReady() override;
    /// Shows the live looks' choice of the part.
    void update();

private:
    std::string label_;
    std::weak_ptr<CustomData> followed_;
    bool retired_ = false;
    rt::ListenerHandle changeListener_;
};

} // namespace game
