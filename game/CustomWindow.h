#pragma once

#include "game/utils/TweenManager.h"
#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

#include <memory>
#include <string>

namespace rt {
class Tween;
}

namespace game {

class CustomData;
class FlashingBtn;

/// The customisation window, the main stage's `custom_mc`: three tabs (head, eyes, extra part)
/// of eight choices each and a random button. A choice changes the live looks record at once,
/// so the pet on the field and every part picture follow, and it is saved.
///
/// The window slides in from the right; the HUD opens it from the custom button and closes it
/// from its close picture, a touch on the field or the back key (which the window turns into a
/// press of its close picture while the pet is being customised).
class CustomWindow final : public rt::MovieClip {
public:
    /// Where the window waits, off the right edge.
    static constexpr double CLOSED_X = 2 * 640;
    static constexpr const char* CLOSE = "img_custom_close";

    void open();
    void close();

    /// The current tab, which is also the name of the looks field it edits.
    const std::string& state() const { return state_; }
    void setState(const std::string& tab);
    /// The x given in the editor, where the window stands open.
    double openX() const { return openX_; }

protected:
    void symbolReady() override;

private:
    void onTab(const std::string& tab);
    void onChoice(std::uint32_t choice);
    void onRandom();
    void onBack(rt::Event& event);
    void refresh();
    void startPulse();
    void setGlow(double value);
    void slide(double to, double seconds, double (*easing)(double), bool hideAtEnd);
    void stopPulse();
    void highlight(const std::shared_ptr<rt::DisplayObject>& target);
    void onRemovedFromStage();
    std::shared_ptr<CustomData> looks() const;

    std::string state_ = "head";
    double openX_ = 0;
    /// The brightness offset of the random button's pulse.
    double value_ = 0;
    TweenManager slideTweens_;
    /// The endless pulse: a manager would let go of it at its first end.
    std::shared_ptr<rt::Tween> pulse_;
    std::shared_ptr<FlashingBtn> flashing_;
    // The registrations last, so that they go before the state their calls reach.
    rt::ListenerHandle flashingListener_;
    rt::ListenerHandle backListener_;
};

} // namespace game
