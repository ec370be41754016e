/*
 * Runs a sliding panel in which the player picks one of eight looks for each of three parts, or
 * rolls them all at once. Presses change the shared looks record, and refresh then redraws the
 * panel from that record and writes it to the save. The current tab's name selects both the frame
 * shown and the part edited. Opening and closing drive two separate animations, the slide and the
 * random button's pulse, and both are stopped when the window leaves the stage.
 */
#include "game/CustomWindow.h"

#include "game/customParts/CustomCan.h"
#include "game/customParts/CustomData.h"
#include "game/framework/Framework.h"
#include "game/framework/GameData.h"
#include "game/framework/PlayControl.h"
#include "game/framework/PlayState.h"
#include "game/transitions/FlashingBtn.h"
#include "game/ui/BackManager.h"
#include "game/ui/FirstPlacement.h"
#include "runtime/ColorMatrixFilter.h"
#include "runtime/Easing.h"
#include "runtime/MouseEvent.h"
#include "runtime/Random.h"
#include "runtime/Runtime.h"
#include "runtime/Tween.h"
#include "runtime/TweenTarget.h"

#include <array>

namespace game {

namespace {

// Choices run from 0 to 7 and are matched to children by name: btn0 to btn7 take the press, img0
// to img7 show the result.
constexpr int CHOICES = 8;
constexpr double PULSE_TOP = 50;
constexpr double PULSE_SECONDS = 0.5;
constexpr double OPEN_SECONDS = 0.5;
constexpr double CLOSE_SECONDS = 0.3;
// Each name serves as the suffix of a tab button, as a frame label and as the key of a part in the
// looks record, so the three must agree.
constexpr std::array<const char*, 3> TABS{CustomData::HEAD, CustomData::EYE, CustomData::ETC};

std::string numbered(const char* prefix, int n) {
    return prefix + std::to_string(n);
}

} // namespace

// Null when there is no run or no game data yet; callers then leave looks and save untouched.
std::shared_ptr<CustomData> CustomWindow::looks() const {
    auto* run = Framework::tryCurrent();
    return run && run->data ? run->data->custom : nullptr;
}

void CustomWindow::symbolReady() {
    gotoAndStop(state_);
    FirstPlacement::then(*this, [this] {
        // The open position has to be read before the next line overwrites x with the waiting
        // position.
        openX_ = x();
        setX(CLOSED_X);
        setVisible(false);
    });
    for (const char* tab : TABS)
        if (auto btn = getChildByName(std::string("btn_") + tab))
            btn->addEventListener(rt::MouseEvent::MOUSE_DOWN,
                                  [this, tab = std::string(tab)](rt::Event&) { onTab(tab); });
    for (int i = 0; i < CHOICES; ++i)
        if (auto btn = getChildByName(numbered("btn", i)))
            btn->addEventListener(rt::MouseEvent::MOUSE_DOWN,
                                  [this, i](rt::Event&) { onChoice(static_cast<std::uint32_t>(i)); });
    if (auto random = getChildByName("btn_random")) {
        random->addEventListener(rt::MouseEvent::MOUSE_DOWN, [this](rt::Event&) { onRandom(); });
        highlight(random);
    }
    backListener_ =
        BackManager::dispatcher().subscribe(BackManager::EVENT_BACK, [this](rt::Event& e) { onBack(e); });
    // The target check keeps the removal of another object from shutting the window down.
    addEventListener(rt::Event::REMOVED_FROM_STAGE, [this](rt::Event& e) {
        if (e.target() == this)
            onRemovedFromStage();
    });
}

void CustomWindow::highlight(const std::shared_ptr<rt::DisplayObject>& target) {
    flashing_ = std::make_shared<FlashingBtn>(target);
    // The close picture is pointed out once the random button has had its turn.
    flashingListener_ = flashing_->subscribe(rt::Event::COMPLETE, [this](rt::Event&) {
        flashingListener_.reset();
        if (auto closeImage = getChildByName(CLOSE))
            flashing_ = std::make_shared<FlashingBtn>(closeImage);
    });
}

void CustomWindow::open() {
    setVisible(true);
    // The slide starts from the present x, so a window reopened halfway through closing turns
    // round where it is.
    slide(openX_, OPEN_SECONDS, rt::Easing::quadOut, false);
    refresh();
    startPulse();
}

void CustomWindow::close() {
    slide(CLOSED_X, CLOSE_SECONDS, rt::Easing::backOut, true);
    // The button keeps the brightness it had.
    stopPulse();
}

void CustomWindow::slide(double to, double seconds, double (*easing)(double), bool hideAtEnd) {
    // An earlier slide must go first: a close still under way would fight over x and then hide the
    // window that was just reopened.
    slideTweens_.remove();
    std::weak_ptr<rt::DisplayObject> self = std::static_pointer_cast<rt::DisplayObject>(shared_from_this());
    auto tween = rt::Tween::create(rt::TweenTarget::property(self, "x"), easing, x(), to, seconds);
    if (hideAtEnd)
        tween->addEventListener(rt::Tween::FINISH, [self](rt::Event&) {
            if (auto window = self.lock())
                window->setVisible(false);
        });
    slideTweens_.push(tween);
}

void CustomWindow::startPulse() {
    stopPulse();
    std::weak_ptr<rt::DisplayObject> self = std::static_pointer_cast<rt::DisplayObject>(shared_from_this());
    // The first two functions use a bare this, so the third reports through the weak pointer
    // whether the window still exists.
    rt::TweenTarget target{[this] { return value_; }, [this](double v) { setGlow(v); },
                           [self] { return !self.expired(); }};
    auto pulse = rt::Tween::create(std::move(target), rt::Easing::quadOut, 0, PULSE_TOP, PULSE_SECONDS);
    // Back and forth without end: the tween plays back at each end.
    std::weak_ptr<rt::Tween> weakPulse = pulse;
    // The listener belongs to the tween, so a shared pointer here would make the tween keep itself
    // alive. One full swing, 0 to 50 and back, takes two passes of 0.5 s.
    pulse->addEventListener(rt::Tween::FINISH, [weakPulse](rt::Event&) {
        if (auto p = weakPulse.lock())
            p->yoyo();
    });
    pulse_ = pulse;
}

void CustomWindow::stopPulse() {
    if (pulse_)
        pulse_->stop();
    pulse_.reset();
}

// Keeps the value as well as showing it, because the pulse tween reads it back through value_.
void CustomWindow::setGlow(double value) {
    value_ = value;
    if (auto random = getChildByName("btn_random"))
        random->setFilters({FlashingBtn::FLASHING_MATRIX(value)});
}

void CustomWindow::setState(const std::string& tab) {
    state_ = tab;
    gotoAndStop(state_);
}

void CustomWindow::onTab(const std::string& tab) {
    // Must follow setState, since refresh marks the choice of the part named by state_.
    setState(tab);
    refresh();
}

void CustomWindow::onChoice(std::uint32_t choice) {
    if (auto record = looks())
        record->setPart(state_, choice);
    refresh();
}

void CustomWindow::onRandom() {
    if (auto record = looks()) {
        // Scaling by 8 and cutting off the fraction gives an index: a draw of 0.6 becomes 4.8 and
        // so choice 4.
        auto& random = rt::Runtime::current().random();
        // The body has no tab, so the dice leave it alone.
        for (const char* part : {CustomData::HEAD, CustomData::ETC, CustomData::EYE})
            record->setPart(part, static_cast<std::uint32_t>(random.next() * CHOICES));
    }
    refresh();
}

// Runs after opening, a tab change, a choice or a roll, so each of these also writes the save. The
// pictures cover only the current tab, while the card and the save take the whole record.
void CustomWindow::refresh() {
    const auto record = looks();
    if (!record)
        return;
    const std::uint32_t chosen = record->part(state_);
    for (int i = 0; i < CHOICES; ++i)
        if (auto picture = std::dynamic_pointer_cast<rt::MovieClip>(getChildByName(numbered("img", i))))
            picture->gotoAndStop(static_cast<std::uint32_t>(i) == chosen ? "on" : "off");
    if (auto card = std::dynamic_pointer_cast<CustomCan>(getChildByName("can_card")))
        card->load(*record);
    // looks() has just found a record, which proves that the run and its data exist, so neither is
    // checked again.
    SaveRecord& saved = Framework::current().data->memoryLoad();
    saved.custom_head = record->head();
    saved.custom_etc = record->etc();
    saved.custom_eye = record->eye();
    Framework::current().data->memorySave();
}

void CustomWindow::onBack(rt::Event&) {
    // In any other play state the method leaves before stopBack, so the back key is not used up
    // here.
    if (!Framework::current().play() || Framework::current().play()->state() != PlayState::CUSTOM)
        return;
    // The HUD's close reaction listens for a press on the close picture.
    if (auto closeImage = getChildByName(CLOSE)) {
        // Closing goes through the same press as a touch, so the window does not call close()
        // itself.
        rt::MouseEvent press(rt::MouseEvent::MOUSE_DOWN, 0, 0, 0, 0, true);
        closeImage->dispatchEvent(press);
    }
    BackManager::stopBack();
}

void CustomWindow::onRemovedFromStage() {
    backListener_.reset();
    slideTweens_.remove();
    stopPulse();
    // The second highlight never comes once the window is gone.
    flashingListener_.reset();
    // Whichever highlight is current, the random button's or the close picture's, is held in this
    // one field.
    if (flashing_) {
        flashing_->remove();
        flashing_.reset();
    }
}

} // namespace game
