/*
 * Turns raw pointer, key and text input into events for the right display object. Pointer calls
 * pick a target with targetAt; key and text calls go by focus(). pointerDown records the pressed
 * object, and pointerUp compares it with the release target to decide on a click. Listeners may
 * change the display list or the focus during a dispatch, so the order of state changes and
 * dispatches matters.
 */
#include "runtime/Stage.h"

#include "runtime/Keyboard.h"
#include "runtime/KeyboardEvent.h"
#include "runtime/MouseEvent.h"
#include "runtime/Runtime.h"
#include "runtime/StoreRegistry.h"
#include "runtime/TextEvent.h"
#include "runtime/TextField.h"

#include <cmath>

namespace rt {

namespace {
// Lives outside the stages, so the last position outlasts the stage that set it.
Point lastPointerOfAnyStage;

// Accepts null, which dynamic_cast passes through, so callers can hand in the focused object
// without a check.
TextField* asInputField(DisplayObject* object) {
    auto* field = dynamic_cast<TextField*>(object);
    return field && field->type() == TextField::Type::Input ? field : nullptr;
}
} // namespace

Stage::Stage(int widthPixels, int heightPixels) : width_(widthPixels), height_(heightPixels) {
    stage_ = this;
}

Stage::~Stage() = default;

void Stage::resize(int widthPixels, int heightPixels) {
    if (widthPixels == width_ && heightPixels == height_)
        return;
    width_ = widthPixels;
    height_ = heightPixels;
    dispatchEvent(Event(Event::RESIZE));
}

void Stage::setFrameRate(double fps) {
    // An unusable rate leaves the old one in place; 5000 is cut to 1000.
    if (std::isfinite(fps) && fps > 0)
        frameRate_ = std::min(fps, 1000.0);
}

std::shared_ptr<DisplayObject> Stage::focus() const {
    // The cast is sound because only display objects are put in focus_. An object that has left
    // the stage reads as no focus.
    auto object = std::static_pointer_cast<DisplayObject>(focus_.lock());
    if (!object || object->stage() != this)
        return nullptr;
    return object;
}

void Stage::setFocus(const std::shared_ptr<DisplayObject>& object) {
    if (object && object->stage() == this)
        focus_ = object;
    else
        focus_.reset();
}

Point Stage::lastPointerPosition() {
    return lastPointerOfAnyStage;
}

DisplayObject* Stage::targetAt(const Point& p) {
    const PickResult result = pick(p);
    return result.kind == PickResult::Kind::Hit ? result.target : this;
}

DisplayObject* Stage::objectUnderPoint(double x, double y) {
    return targetAt({x, y});
}

bool Stage::pointerDown(double x, double y) {
    pointer_ = {x, y};
    lastPointerOfAnyStage = pointer_;
    pressed_ = true;
    DisplayObject* target = targetAt(pointer_);
    // A listener may remove the target and drop its last owner; this reference keeps it alive
    // until the method ends.
    auto keepAlive = target->weak_from_this().lock();
    pressTarget_ = target->weak_from_this();
    // The weak pointer tells whether the object still lives; the raw one keeps it as a
    // DisplayObject. pointerUp uses the raw one only if the weak one locks.
    pressRaw_ = target;

    // Before the event, so a listener that moves focus on purpose keeps its choice.
    if (TextField* field = asInputField(target))
        focus_ = field->weak_from_this();
    else
        focus_.reset();

    const Point local = target->globalToLocal(pointer_);
    MouseEvent event(MouseEvent::MOUSE_DOWN, x, y, local.x, local.y, true);
    target->dispatchEvent(event);
    return target != this;
}

void Stage::pointerMove(double x, double y) {
    pointer_ = {x, y};
    lastPointerOfAnyStage = pointer_;
    DisplayObject* target = targetAt(pointer_);
    auto keepAlive = target->weak_from_this().lock();
    const Point local = target->globalToLocal(pointer_);
    MouseEvent event(MouseEvent::MOUSE_MOVE, x, y, local.x, local.y, pressed_);
    target->dispatchEvent(event);
}

void Stage::pointerUp(double x, double y) {
    pointer_ = {x, y};
    lastPointerOfAnyStage = pointer_;
    pressed_ = false;
    DisplayObject* target = targetAt(pointer_);
    auto keepAlive = target->weak_from_this().lock();
    auto pressed = pressTarget_.lock();
    DisplayObject* pressedObject = pressed ? pressRaw_ : nullptr;
    // Cleared before the dispatch: a listener that starts a new press must not have it wiped
    // afterwards.
    pressTarget_.reset();
    pressRaw_ = nullptr;

    const Point local = target->globalToLocal(pointer_);
    MouseEvent up(MouseEvent::MOUSE_UP, x, y, local.x, local.y, false);
    target->dispatchEvent(up);

    // The release listeners may have taken either object off the stage: then there is no click.
    if (!pressedObject || target->stage() != this || pressedObject->stage() != this)
        return;
    // Press an icon inside a button and release on the button's background: the button contains
    // the icon, so it gets the click. The other way round, the icon does not contain the button,
    // and there is none.
    bool click = target == pressedObject;
    if (!click && target != this) {
        auto* container = dynamic_cast<DisplayObjectContainer*>(target);
        click = container && container->contains(pressedObject);
    }
    if (!click)
        return;
    // Computed again, since a MOUSE_UP listener may have moved the target.
    const Point clickLocal = target->globalToLocal(pointer_);
    MouseEvent event(MouseEvent::CLICK, x, y, clickLocal.x, clickLocal.y, false);
    target->dispatchEvent(event);
}

bool Stage::keyDown(std::uint32_t keyCode, std::uint32_t charCode) {
    auto focused = focus();
    DisplayObject* target = focused ? focused.get() : this;
    KeyboardEvent event(KeyboardEvent::KEY_DOWN, keyCode, charCode);
    const bool proceed = target->dispatchEvent(event);
    // Edits the field that had focus before the event, even if a listener has since moved the
    // focus.
    if (proceed && keyCode == Keyboard::BACKSPACE) {
        if (TextField* field = asInputField(focused.get()))
            field->deleteLastTyped();
    }
    return proceed;
}

bool Stage::keyUp(std::uint32_t keyCode, std::uint32_t charCode) {
    auto focused = focus();
    DisplayObject* target = focused ? focused.get() : this;
    KeyboardEvent event(KeyboardEvent::KEY_UP, keyCode, charCode);
    return target->dispatchEvent(event);
}

void Stage::textInput(const std::string& utf8) {
    auto focused = focus();
    TextField* field = asInputField(focused.get());
    // Unlike keys, text does not fall back to the stage: without a focused input field it is
    // dropped.
    if (!field || utf8.empty())
        return;
    TextEvent event(TextEvent::TEXT_INPUT, utf8);
    if (field->dispatchEvent(event))
        field->insertTyped(utf8);
}

void Stage::broadcastEnterFrame() {
    DisplayObject::broadcast(Event::ENTER_FRAME);
}
void Stage::activate() {
    DisplayObject::broadcast(Event::ACTIVATE);
}
void Stage::deactivate() {
    DisplayObject::broadcast(Event::DEACTIVATE);
    // In the background the app may be ended at any moment: what the listeners saved is on
    // disk before this returns, as when they wrote it themselves.
    if (Runtime* runtime = Runtime::tryCurrent())
        runtime->stores().waitUntilWritten();
}

} // namespace rt
