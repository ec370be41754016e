#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

namespace game {

/// The gem count of a window ("Res_viewGem", text `tf_key`): shown from the progress stage 2
/// on, as a plain whole number, refreshed at every gem change; hidden before.
///
/// It follows the currencies while it exists and is not taken off the stage.
class ViewGem final : public rt::MovieClip {
public:
    static constexpr const char* LINKAGE = "Res_viewGem";
    static constexpr int FROM_STAGE = 2;

    void update();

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
