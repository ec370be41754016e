#include "game/ui/AppleScroll.h"

#include "game/event/EventManager.h"
#include "runtime/DisplayObject.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/MouseEvent.h"
#include "runtime/Stage.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

/// Below this a velocity (and a step of it) counts as none.
constexpr double REST = 0.1;
/// Share of the gap to the finger that the smoothed point covers each frame.
constexpr double FOLLOW = 0.5;
/// Share of the way back to an edge that a released content covers each frame.
constexpr double SPRING = 0.5;
/// Share of the velocity a glide loses each frame.
constexpr double FRICTION = 0.6;

} // namespace

std::shared_ptr<AppleScroll> AppleScroll::create(const std::shared_ptr<rt::DisplayObject>& content,
                                                 const rt::Rectangle& viewport) {
    auto scroll = std::make_shared<AppleScroll>(Key{}, content, viewport);
    if (!content)
        return scroll;
    if (content->stage()) {
        scroll->start();
    } else {
        // A content that is not on a stage yet (with or without a parent) starts when it gets
        // there; the content holds the scroller meanwhile.
        EventManager::instantEvent(content, rt::Event::ADDED_TO_STAGE,
                                   [scroll](rt::Event&) { scroll->start(); });
    }
    return scroll;
}

AppleScroll::AppleScroll(Key, const std::shared_ptr<rt::DisplayObject>& content,
                         const rt::Rectangle& viewport)
    : dispatcher(std::make_shared<rt::EventDispatcher>()), content_(content), viewport_(viewport) {}

void AppleScroll::start() {
    auto content = content_.lock();
    if (dead_ || running_ || !content || !content->stage())
        return;
    auto stage = content->stage()->weak_from_this();
    if (stage.expired())
        return;
    running_ = true;
    // The listeners own the scroller; stop() takes them all away again.
    auto self = shared_from_this();
    pressListener_ = content->subscribe(
        rt::MouseEvent::MOUSE_DOWN, [self](rt::Event& e) { self->onPress(static_cast<rt::MouseEvent&>(e)); });
    frameListener_ = content->subscribe(rt::Event::ENTER_FRAME, [self](rt::Event&) { self->onFrame(); });
    removedListener_ = content->subscribe(rt::Event::REMOVED_FROM_STAGE, [self](rt::Event& e) {
        if (e.target() == e.currentTarget())
            self->stop();
    });
    releaseListener_ =
        stage.lock()->subscribe(rt::MouseEvent::MOUSE_UP, [self](rt::Event&) { self->drag_ = false; });
}

void AppleScroll::stop() {
    // The listeners hold the scroller: it may go with the last of them.
    auto keep = weak_from_this().lock();
    pressListener_.reset();
    frameListener_.reset();
    removedListener_.reset();
    releaseListener_.reset();
    running_ = false;
    dead_ = true;
    drag_ = false;
    smooth_ = {};
    acc = {};
    completeAnnounced_ = false;
}

void AppleScroll::onPress(rt::MouseEvent& event) {
    auto content = content_.lock();
    if (!enable || !content || !content->parent())
        return;
    // Only drawn pixels start a drag: a press in a gap between rows reaches what lies beneath.
    if (!content->hitTestPoint(event.stageX(), event.stageY(), true))
        return;
    drag_ = true;
    smooth_ = content->parent()->globalToLocal(rt::Point(event.stageX(), event.stageY()));
}

void AppleScroll::onFrame() {
    auto content = content_.lock();
    if (!enable || !content || !content->parent())
        return;
    const auto* parent = content->parent();
    const rt::Rectangle b = content->getBounds(parent);
    const bool fits = b.width < viewport_.width && b.height < viewport_.height;
    const double pad = inner ? strength : 0;

    // Index 0 is the horizontal axis, 1 the vertical one; the rule is the same for both.
    const std::array<bool, 2> axis = {(direction & HORIZONTAL) != 0, (direction & VERTICAL) != 0};
    std::array<double, 2> low = {b.left(), b.top()};
    std::array<double, 2> high = {b.right(), b.bottom()};
    const std::array<double, 2> viewLow = {viewport_.left(), viewport_.top()};
    const std::array<double, 2> viewHigh = {viewport_.right(), viewport_.bottom()};
    const std::array<double, 2> pointer = {parent->mouseX(), parent->mouseY()};
    std::array<double, 2> smooth = {smooth_.x, smooth_.y};
    std::array<double, 2> velocity = {acc.x, acc.y};
    std::array<double, 2> position = {content->x(), content->y()};
    const auto speed = [&] { return std::hypot(axis[0] ? velocity[0] : 0.0, axis[1] ? velocity[1] : 0.0); };
    const auto move = [&](std::size_t i, double delta) {
        position[i] += delta;
        low[i] += delta;
        high[i] += delta;
    };

    for (std::size_t i = 0; i < 2; ++i) {
        if (!axis[i])
            continue;
        if (drag_) {
            smooth[i] += (pointer[i] - smooth[i]) * FOLLOW;
            velocity[i] = smooth[i] - pointer[i];
            if (!fits) {
                // Only reachable when other code put the content past an edge: the clamp below
                // never lets a drag get there.
                if (const double d = low[i] + pad - viewLow[i]; d > 0)
                    velocity[i] *= std::max(0.0, 1 - d / strength);
                else if (const double e = high[i] - pad - viewHigh[i]; e < 0)
                    velocity[i] *= std::max(0.0, 1 - std::abs(e) / strength);
            }
        } else if (const double d = low[i] + pad - viewLow[i]; d >= 0) {
            velocity[i] = d * SPRING;
        } else if (const double e = high[i] - pad - viewHigh[i]; e < 0) {
            velocity[i] = e * SPRING;
        }
    }

    if (speed() > REST) {
        for (std::size_t i = 0; i < 2; ++i)
            if (axis[i])
                move(i, -velocity[i]);
    }

    for (std::size_t i = 0; i < 2; ++i) {
        if (!axis[i])
            continue;
        if (!fits) {
            // The edge rests 0.1 beyond the viewport's, so the spring-back above does not
            // take that resting place for a content pulled past its edge.
            if (const double d = low[i] - viewLow[i]; d >= 0)
                move(i, -d - REST);
            else if (const double e = high[i] - viewHigh[i]; e < 0)
                move(i, -e + REST);
        }
        velocity[i] = std::abs(velocity[i]) > REST ? velocity[i] - velocity[i] * FRICTION : 0;
    }
    content->setX(position[0]);
    content->setY(position[1]);
    smooth_ = {smooth[0], smooth[1]};
    acc = {velocity[0], velocity[1]};

    if (speed() <= REST) {
        if (!completeAnnounced_) {
            completeAnnounced_ = true;
            dispatcher->dispatchEvent(rt::Event(rt::Event::COMPLETE));
        }
    } else {
        completeAnnounced_ = false;
        dispatcher->dispatchEvent(rt::Event(rt::Event::CHANGE));
    }
}

} // namespace game
