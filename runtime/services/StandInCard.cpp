/*
 * Draws a modal-looking card: a dark shade over the whole area, a centred white panel, a title and
 * a row of buttons. The constructor makes one clickable sprite per button, and layout sizes and
 * places them, so it must run before anything is visible. It can run again for a new size, because
 * it clears the old drawing and children first while the button sprites and their listeners are
 * kept.
 */
#include "runtime/services/StandInCard.h"

#include "runtime/MouseEvent.h"
#include "runtime/TextField.h"

#include <algorithm>

namespace rt {

namespace {

// Mouse input is turned off so that the text does not take clicks meant for what lies beneath it.
std::shared_ptr<TextField> label(const std::string& text, double size, std::uint32_t color) {
    auto field = std::make_shared<TextField>();
    TextFormat format;
    format.size = size;
    format.color = color;
    format.align = TextFormatAlign::Center;
    field->setDefaultTextFormat(format);
    field->setText(text);
    field->setMouseEnabled(false);
    return field;
}

} // namespace

StandInCard::StandInCard(std::string title, std::vector<Button> buttons)
    : title_(std::move(title)), buttons_(std::move(buttons)) {
    for (const auto& button : buttons_) {
        auto view = std::make_shared<Sprite>();
        view->setName(button.label);
        view->setButtonMode(true);
        view->setMouseChildren(false);
        // The listener captures a copy of the action and not the card, so it forms no ownership
        // cycle with the card. An empty action makes the click do nothing.
        auto action = button.action;
        view->addEventListener(MouseEvent::CLICK, [action](Event&) {
            if (action)
                action();
        });
        // Views are added in the order of buttons_, and layout relies on the shared index to pair
        // a view with its label.
        views_.push_back(view);
    }
}

void StandInCard::layout(double width, double height) {
    removeChildren();
    graphics().clear();
    graphics().beginFill(0x000000, 0.7);
    graphics().drawRect(0, 0, width, height);
    graphics().endFill();

    const double panelWidth = width * 0.8;
    // The panel takes 30% of the height but at least 160: a height of 400 gives 120, so 160 is
    // used.
    const double panelHeight = std::max(height * 0.3, 160.0);
    const double left = (width - panelWidth) / 2;
    const double top = (height - panelHeight) / 2;
    graphics().beginFill(0xFFFFFF);
    graphics().drawRoundRect(left, top, panelWidth, panelHeight, 24, 24);
    graphics().endFill();

    auto title = label(title_, std::max(18.0, height / 32), 0x202020);
    title->setWidth(panelWidth - 40);
    title->setX(left + 20);
    title->setY(top + 24);
    addChild(title);

    // Each button has a 20 gap and a width of at most 220; the lower bound of 1 avoids dividing by
    // zero when there are no buttons. For a width of 400 the panel is 320, so two buttons get 280
    // / 2 - 20 = 120 each.
    const double buttonWidth =
        std::min(220.0, (panelWidth - 40) / std::max<std::size_t>(views_.size(), 1) - 20);
    const double buttonHeight = std::max(44.0, height / 16);
    // Centres the row, adding 20 back because the last button needs no gap after it. In the same
    // example left is 40 and x starts at 40 + (320 - 280 + 20) / 2 = 70, which leaves 30 on both
    // sides.
    double x = left + (panelWidth - views_.size() * (buttonWidth + 20) + 20) / 2;
    for (std::size_t i = 0; i < views_.size(); ++i) {
        auto& view = views_[i];
        view->removeChildren();
        view->graphics().clear();
        // The first button is green and the others grey, so the order given to the constructor
        // decides which one stands out.
        view->graphics().beginFill(i == 0 ? 0x2E7D32 : 0x757575);
        view->graphics().drawRoundRect(0, 0, buttonWidth, buttonHeight, 16, 16);
        view->graphics().endFill();
        auto text = label(buttons_[i].label, buttonHeight * 0.45, 0xFFFFFF);
        text->setWidth(buttonWidth);
        text->setY(buttonHeight * 0.2);
        view->addChild(text);
        view->setX(x);
        view->setY(top + panelHeight - buttonHeight - 24);
        addChild(view);
        x += buttonWidth + 20;
    }
}

// Finds a button by the label stored as its name, even before layout has run; with duplicate
// labels the first wins, and an unknown label gives null.
std::shared_ptr<Sprite> StandInCard::button(const std::string& label) const {
    for (const auto& view : views_)
        if (view->name() == label)
            return view;
    return nullptr;
}

} // namespace rt
