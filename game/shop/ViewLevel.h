#pragma once

#include "runtime/ListenerHandle.h"
#include "runtime/MovieClip.h"

namespace game {

/// The player's level in the shop's art (text `tf_star`): the number of upgrade types unlocked,
/// refreshed after every purchase and claim in the rows.
class ViewLevel final : public rt::MovieClip {
public:
    void update();

protected:
    void symbolReady() override;

private:
    void onRows(rt::Event& event);
    void onRemoved(rt::Event& event);

    rt::ListenerHandle rows_;
    rt::ListenerHandle removed_;
};

} // namespace game
