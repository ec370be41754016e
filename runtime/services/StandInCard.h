#pragma once

#include "runtime/Sprite.h"

#include <functional>
#include <string>
#include <vector>

namespace rt {

/// The plain card a desktop stand-in shows over the game in place of a phone's own screen (a
/// full-screen ad, a store's purchase sheet): a shade over the whole stage, a panel with a
/// title and a row of buttons. A button runs its action on a click.
class StandInCard final : public Sprite {
public:
    struct Button {
        std::string label;
        std::function<void()> action;
    };

    StandInCard(std::string title, std::vector<Button> buttons);

    /// Draws the card over a stage of this size (pixels); call again after a resize.
    void layout(double width, double height);
    /// The button with this label, for tests and tools.
    std::shared_ptr<Sprite> button(const std::string& label) const;

private:
    std::string title_;
    std::vector<Button> buttons_;
    std::vector<std::shared_ptr<Sprite>> views_;
};

} // namespace rt
