#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

namespace game {

/// The "!" mark of the shop button, which calls the player to the first shop visit of stage 2:
/// from stage 2 it shows exactly while that visit has not happened (below stage 2 the layout
/// decides). It stays on its parent, hidden, afterwards. The visit itself is recorded here,
/// since the HUD's shop button reports it.
class ExclamShop final : public rt::MovieClip {
public:
    /// At stage 2 or later, the first call marks the shop as visited and logs it once.
    static void tutoriCheck();

protected:
    void symbolReady() override;

private:
    void onFrame(rt::Event& e);

    rt::ListenerHandle frame_;
};

} // namespace game
