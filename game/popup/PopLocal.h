#pragma once

#include "game/popup/Popup.h"

#include <array>
#include <memory>
#include <utility>

namespace game {

/// The language window, opened from the options window. Choosing a language switches the
/// texts, saves the choice, sends close (the options window then removes itself), closes and
/// returns the game to the title, tearing the play field down.
class PopLocal final : public Popup {
public:
    static constexpr const char* LINKAGE = "Res_pop_local";
    /// Each language button and the code it selects.
    static const std::array<std::pair<const char*, const char*>, 12>& BUTTONS();

    static std::shared_ptr<PopLocal> create();

    /// What a language button does.
    void choose(const std::string& code);

protected:
    void symbolReady() override;
};

} // namespace game
