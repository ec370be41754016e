#pragma once

#include "runtime/EventDispatcher.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

#include <memory>

namespace rt {
class DisplayObject;
class MouseEvent;
} // namespace rt

namespace game {

/// Drags a long content clip (a shop's list of rows) inside a fixed viewport: a smoothed
/// follow while the finger is down, a short glide after release (each frame keeps 40 % of the
/// last step) and hard stops at the ends, where an edge rests 0.1 unit beyond the viewport's.
/// A content smaller than the viewport both ways is not stopped but springs back to its top
/// left corner. Everything happens on the content's own frames, in its parent's coordinates.
///
/// Starts when the content is on a stage (at once, or when it arrives there): it then listens
/// for presses on the content, releases anywhere on the stage and the content's frames. When
/// the content leaves the stage the scroller stops for good and clears its state.
///
/// Ownership: made by `create`; while it waits for the stage or runs, the listeners it put on
/// the content and the stage keep it alive, so a screen need not hold it except to change its
/// fields. It holds the content weakly.
class AppleScroll final : public std::enable_shared_from_this<AppleScroll> {
public:
    static constexpr unsigned VERTICAL = 1;
    static constexpr unsigned HORIZONTAL = 2;

    /// `viewport` is in the coordinates of the content's parent.
    static std::shared_ptr<AppleScroll> create(const std::shared_ptr<rt::DisplayObject>& content,
                                               const rt::Rectangle& viewport);

    class Key {
        friend class AppleScroll;
        Key() = default;
    };
    AppleScroll(Key, const std::shared_ptr<rt::DisplayObject>& content, const rt::Rectangle& viewport);
    AppleScroll(const AppleScroll&) = delete;
    AppleScroll& operator=(const AppleScroll&) = delete;

    /// The axes that follow the drag.
    unsigned direction = VERTICAL | HORIZONTAL;
    /// While false, presses are ignored and the frames do nothing.
    bool enable = true;
    /// Distance over which a drag past an edge is damped to nothing; also the inset of the
    /// edges when `inner` is set.
    double strength = 100;
    /// Moves the damping and spring-back edges `strength` units inside the viewport.
    bool inner = false;
    /// Velocity in units per frame; the content moves by minus `acc` each frame.
    rt::Point acc;
    /// CHANGE on every frame in which the content moves, COMPLETE once when it settles.
    const std::shared_ptr<rt::EventDispatcher> dispatcher;

    const rt::Rectangle& viewport() const { return viewport_; }
    bool isDragging() const { return drag_; }
    /// True from the start on the stage until the content leaves it.
    bool isRunning() const { return running_; }

private:
    void start();
    void stop();
    void onPress(rt::MouseEvent& event);
    void onFrame();

    std::weak_ptr<rt::DisplayObject> content_;
    rt::Rectangle viewport_;
    bool drag_ = false;
    bool running_ = false;
    bool dead_ = false;
    /// The smoothed pointer, in the content's parent's coordinates.
    rt::Point smooth_;
    bool completeAnnounced_ = false;

    rt::ListenerHandle pressListener_;
    rt::ListenerHandle frameListener_;
    rt::ListenerHandle removedListener_;
    rt::ListenerHandle releaseListener_;
};

} // namespace game
