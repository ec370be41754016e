#pragma once

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Point.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {

enum class StageScaleMode { ShowAll, ExactFit, NoBorder, NoScale };
enum class StageAlign { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };
enum class StageQuality { Low, Medium, High, Best };

/// The root of the display list: the window's pixels, the frame rate, focus and the entry
/// points for input.
///
/// Ownership: the front end (or a test) owns the stage by shared_ptr; it owns its children
/// like any container. Focus is held weakly and is dropped when the focused object leaves the
/// stage.
///
/// Input routing:
///  - pointerDown picks the top-most object that takes presses (see DisplayObject::pick),
///    sends it MOUSE_DOWN (bubbling; the stage itself when nothing is hit), moves focus to it
///    when it is an input text field, clears focus otherwise, and reports whether something
///    below the stage took the press (the GPU layer beneath gets it otherwise);
///  - pointerUp sends MOUSE_UP to the object under the pointer (bubbling, so it reaches the
///    stage), then CLICK to it when it is the object that got the press or one of that
///    object's ancestors other than the stage;
///  - pointerMove sends MOUSE_MOVE to the object under the pointer;
///  - keyDown / keyUp send KEY_DOWN / KEY_UP to the focused object (bubbling to the stage), or
///    to the stage when nothing has focus; Backspace then edits a focused input field unless a
///    listener prevented the default action;
///  - textInput sends TEXT_INPUT to a focused input field and adds the text unless prevented.
class Stage final : public DisplayObjectContainer {
public:
    Stage(int widthPixels, int heightPixels);
    ~Stage() override;

    int stageWidth() const { return width_; }
    int stageHeight() const { return height_; }
    /// Changes the size and sends RESIZE when it changed.
    void resize(int widthPixels, int heightPixels);

    /// Frames per second the frame loop aims for.
    double frameRate() const { return frameRate_; }
    void setFrameRate(double fps);

    StageScaleMode scaleMode() const { return scaleMode_; }
    void setScaleMode(StageScaleMode v) { scaleMode_ = v; }
    StageAlign align() const { return align_; }
    void setAlign(StageAlign v) { align_ = v; }
    StageQuality quality() const { return quality_; }
    void setQuality(StageQuality v) { quality_ = v; }

    /// The object with keyboard focus, or null. Only objects on this stage can hold it.
    std::shared_ptr<DisplayObject> focus() const;
    /// Null clears focus. An object that is not on this stage is refused (focus is cleared).
    void setFocus(const std::shared_ptr<DisplayObject>& object);

    /// Returns whether a display object other than the stage took the press.
    bool pointerDown(double x, double y);
    void pointerMove(double x, double y);
    void pointerUp(double x, double y);
    /// Return false when a listener prevented the default action.
    bool keyDown(std::uint32_t keyCode, std::uint32_t charCode = 0);
    bool keyUp(std::uint32_t keyCode, std::uint32_t charCode = 0);
    /// UTF-8 text typed by the user (after the key events that produced it).
    void textInput(const std::string& utf8);

    /// The last pointer position in stage pixels, and whether it is pressed.
    Point pointerPosition() const { return pointer_; }
    bool pointerPressed() const { return pressed_; }
    /// The last pointer position seen by any stage (for mouseX / mouseY off stage).
    static Point lastPointerPosition();

    /// Sends ENTER_FRAME to every listening display object, on this stage or off it.
    void broadcastEnterFrame();
    /// The app came to the foreground / went to the background: ACTIVATE / DEACTIVATE to every
    /// listening display object.
    void activate();
    void deactivate();

    /// The object that would take a press at the stage point, or the stage itself.
    DisplayObject* objectUnderPoint(double x, double y);

private:
    DisplayObject* targetAt(const Point& p);

    int width_;
    int height_;
    double frameRate_ = 24.0;
    StageScaleMode scaleMode_ = StageScaleMode::ShowAll;
    StageAlign align_ = StageAlign::Center;
    StageQuality quality_ = StageQuality::High;
    std::weak_ptr<EventDispatcher> focus_;
    std::weak_ptr<EventDispatcher> pressTarget_;
    DisplayObject* pressRaw_ = nullptr;
    Point pointer_;
    bool pressed_ = false;
};

} // namespace rt
