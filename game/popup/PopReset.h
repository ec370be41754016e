#pragma once

#include "game/popup/Popup.h"

#include <memory>

namespace game {

/// The returning player's reset question. Reset wipes the save record, every upgrade level
/// (key-shop levels too) and the three currencies, and shows the first-time title; close
/// changes nothing. A new window per call; the opener's root owns it until it closes.
class PopReset final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_reset";

    static std::shared_ptr<PopReset> create();

protected:
    void symbolReady() override;

private:
    void onReset(rt::Event& e);
    void onClose(rt::Event& e);
};

} // namespace game
