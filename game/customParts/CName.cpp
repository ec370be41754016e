/*
 * Writes the name from the run's looks record into the clip's text field and shrinks it to fit.
 * symbolReady takes the record from the current run and holds it weakly; with no run, update
 * leaves the field alone.
 */
#include "game/customParts/CName.h"

#include "game/customParts/CustomData.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/GameFont.h"
#include "runtime/Event.h"
#include "runtime/TextField.h"
#include "runtime/TextFormat.h"

namespace game {

void CName::symbolReady() {
    stop();
    GameFont::setTextField(std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf")).get());
    if (auto* run = Framework::tryCurrent(); run && run->data) {
        followed_ = run->data->custom;
        changeListener_ = run->data->custom->subscribe(rt::Event::CHANGE, [this](rt::Event&) { update(); });
    }
    addEventListener(rt::Event::ADDED_TO_STAGE, [this](rt::Event& e) {
        // Reacts to the clip's own arrival, not to an event whose target is a child.
        if (e.target() == this)
            update();
    });
}

void CName::update() {
    const auto looks = followed_.lock();
    auto tf = std::dynamic_pointer_cast<rt::TextField>(getChildByName("tf"));
    if (!tf || !looks)
        return;
    tf->setText(looks->name);
    // A long name in a wide script takes a smaller size rather than run out of its box.
    constexpr double SMALLEST = 8;
    // With a default size of 20 the loop tries 19, 18 and so on, stopping at 8 even if the name is
    // still too wide.
    double size = tf->defaultTextFormat().size.value_or(SMALLEST);
    while (tf->textWidth() > tf->boxWidth() && size > SMALLEST) {
        rt::TextFormat smaller;
        smaller.size = --size;
        tf->setTextFormat(smaller);
    }
}

} // namespace game
