#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

#include <cstdint>

namespace game {

/// The key count of a window or of the HUD's key button (text `tf_key`): shown from the
/// progress stage 4 on, as a plain whole number, refreshed at every key change; hidden before.
/// Between two changes other code may show another count (`show`), which the next change
/// replaces.
///
/// It follows the currencies while it exists and is not taken off the stage.
class ViewKey final : public rt::MovieClip {
public:
    static constexpr int FROM_STAGE = 4;

    void update();
    /// Writes `count` into the text, whatever the keys are.
    void show(std::int64_t count);

protected:
    void symbolReady() override;

private:
    void follow();
    void onChange(rt::Event& event);
    void onStage(rt::Event& event);

    rt::ListenerHandle added_;
    rt::ListenerHandle removed_;
    rt::ListenerHandle change_;
};

} // namespace game
