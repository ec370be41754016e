/*
 * Sends pooled labels floating upward and takes them back. launch places a label, starts its rise
 * and adds it to the main stage; the end of the tween or an early removal then leads to
 * finishRise, which cleans the label and returns it to its pool.
 */
#include "game/FXGold.h"

#include "game/framework/Framework.h"
#include "game/utils/LinkageManager.h"
#include "game/utils/StringUtil.h"
#include "runtime/Easing.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"
#include "runtime/Tween.h"

namespace game {

FXGold::FXGold() {
    // A label never takes a press meant for what lies beneath it.
    setMouseEnabled(false);
    setMouseChildren(false);
}

FXGold::~FXGold() {
    if (tween_)
        tween_->stop();
}

std::shared_ptr<FXGold> FXGold::create(double x, double y) {
    return launch(poolOf<FXGold>(), x, y, RISE_TIME);
}

std::shared_ptr<FXGold> FXGold::launch(Pool& pool, double x, double y, std::chrono::milliseconds rise) {
    auto label = pool.getInstance();
    // Only the pair (0, 0) means the centre; (0, 200) is used as given.
    if (x == 0 && y == 0) {
        x = CENTRE_X;
        y = CENTRE_Y;
    }
    label->pool_ = &pool;
    label->setX(x);
    label->setY(y);
    label->rising_ = true;
    label->listen(rt::Event::REMOVED_FROM_STAGE, label, &FXGold::onRemovedFromStage);
    const double seconds = std::chrono::duration<double>(rise).count();
    // Uses y after the centre was filled in: a default label moves from 480 to 430.
    label->tween_ =
        rt::Tween::create(rt::TweenTarget::property(label, "y"), rt::Easing::linear, y, y - RISE, seconds);
    // The label owns the tween, so a strong capture in its listener would keep both alive in a
    // cycle.
    std::weak_ptr<FXGold> weak = label;
    label->tween_->addEventListener(rt::Tween::FINISH, [weak](rt::Event&) {
        if (auto l = weak.lock())
            l->finishRise();
    });
    if (Framework::current().root)
        Framework::current().root->addChild(label);
    return label;
}

void FXGold::setValue(double v) {
    value_ = v;
    if (auto field = textField())
        field->setText(format(v));
}

std::shared_ptr<rt::TextField> FXGold::textField() const {
    return std::dynamic_pointer_cast<rt::TextField>(getChildByName(TEXT_FIELD));
}

std::string FXGold::format(double v) const {
    return "+" + StringUtil::numberShotString(v);
}

void FXGold::onRemovedFromStage(rt::Event& event) {
    if (event.target() == this)
        finishRise();
}

void FXGold::finishRise() {
    // Both the end of the tween and the removal below lead here; only the first counts.
    if (!rising_)
        return;
    // Cleared before removeChild, whose removal event calls this method again; otherwise the label
    // would enter the pool twice.
    rising_ = false;
    // Keeps the label alive when the parent gives up its share below.
    auto self = std::static_pointer_cast<FXGold>(shared_from_this());
    if (tween_) {
        tween_->stop();
        tween_.reset();
    }
    if (auto* parent = this->parent())
        parent->removeChild(this);
    // The caller may have scaled the label, and the next user must not inherit that.
    setScaleX(1);
    setScaleY(1);
    if (auto field = textField())
        field->setText("");
    if (pool_)
        pool_->returnInstance(self);
}

} // namespace game
