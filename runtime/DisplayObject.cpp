/*
 * Implements the base node of the display tree: its transform, bounds, hit testing, masking and
 * properties addressed by name. Position, scale, rotation and skew are the stored state; the
 * matrix is rebuilt from them on each call, and chaining it through the parents carries points and
 * boxes between spaces for bounds and picking. Apart from the tree, a process-wide registry holds
 * the objects listening for a broadcast type, so a broadcast need not walk the tree. Each object
 * remembers its position in that registry, so code that moves entries must renumber them.
 */
#include "runtime/DisplayObject.h"

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Stage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rt {

namespace {

constexpr double degToRad = std::numbers::pi / 180.0;

// Brings an angle into -180..180 with both ends kept: 270 becomes -90, 540 becomes 180, and -180
// stays as it is.
double normaliseDegrees(double degrees) {
    double v = std::fmod(degrees, 360.0);
    if (v > 180.0)
        v -= 360.0;
    else if (v < -180.0)
        v += 360.0;
    return v;
}

/// Objects that listen for one broadcast type, in registration order. Dead or departed
/// entries are nulled and squeezed out when no broadcast is running.
struct BroadcastRegistry {
    std::vector<DisplayObject*> entries;
    // Broadcasts of this type now running, nested ones included; entries may change position only
    // while it is 0.
    int depth = 0;
    std::size_t holes = 0;
};

// Display objects held by statics die after function-local statics made later; this flag
// (constant-initialised, never destroyed) tells them the registries are gone.
bool registriesAlive = false;

struct Registries {
    BroadcastRegistry slots[3];
    Registries() { registriesAlive = true; }
    ~Registries() { registriesAlive = false; }
};

Registries& registries() {
    static Registries r;
    return r;
}

int slotOf(const std::string& type) {
    if (type == Event::ENTER_FRAME)
        return 0;
    if (type == Event::ACTIVATE)
        return 1;
    if (type == Event::DEACTIVATE)
        return 2;
    return -1;
}

std::size_t& aliveObjects() {
    // A plain integer has no destructor, so objects that die during static destruction can still
    // count themselves out.
    static std::size_t count = 0;
    return count;
}

} // namespace

std::size_t DisplayObject::liveCount() {
    return aliveObjects();
}

DisplayObject::DisplayObject() {
    ++aliveObjects();
}

DisplayObject::~DisplayObject() {
    --aliveObjects();
    // The mask may live on through another owner, and its back pointer is a raw one.
    if (mask_)
        mask_->maskOwner_ = nullptr;
    if (!registriesAlive)
        return;
    for (int slot = 0; slot < BroadcastSlotCount; ++slot) {
        if (broadcastIndex_[slot] < 0)
            continue;
        auto& reg = registries().slots[slot];
        // Nulled rather than erased: a broadcast may be walking the entries, and erasing would
        // shift the positions that other objects hold.
        reg.entries[std::size_t(broadcastIndex_[slot])] = nullptr;
        ++reg.holes;
    }
}

EventDispatcher* DisplayObject::eventParent() const {
    return parent_;
}

void DisplayObject::listenerAdded(const std::string& type) {
    const int slot = slotOf(type);
    // An object has one entry per type, however many listeners it adds.
    if (slot < 0 || broadcastIndex_[slot] >= 0)
        return;
    auto& reg = registries().slots[slot];
    // Keeps the list from growing without bound when objects come and go between broadcasts. 33
    // holes among 64 entries set it off, 33 among 66 do not.
    if (reg.depth == 0 && reg.holes > 32 && reg.holes * 2 > reg.entries.size()) {
        std::erase(reg.entries, nullptr);
        reg.holes = 0;
        for (std::size_t i = 0; i < reg.entries.size(); ++i)
            reg.entries[i]->broadcastIndex_[slot] = std::int32_t(i);
    }
    broadcastIndex_[slot] = std::int32_t(reg.entries.size());
    reg.entries.push_back(this);
}

void DisplayObject::broadcast(const std::string& type) {
    const int slot = slotOf(type);
    if (slot < 0)
        return;
    auto& reg = registries().slots[slot];
    // Objects registering during the broadcast are appended past `count` and wait a frame.
    const std::size_t count = reg.entries.size();
    ++reg.depth;
    Event event(type);
    for (std::size_t i = 0; i < count; ++i) {
        // Fetched by index on each turn, since a listener that registers another object can make
        // the vector reallocate.
        DisplayObject* object = reg.entries[i];
        if (!object)
            continue;
        // An object with no listener left is dropped here; the index of -1 lets a later listener
        // register it again, at the end.
        if (!object->hasEventListener(type)) {
            reg.entries[i] = nullptr;
            object->broadcastIndex_[slot] = -1;
            ++reg.holes;
            continue;
        }
        // Holds the object while its listeners run, as one of them may release its last other
        // owner. The pointer is null for an object that no shared_ptr owns.
        auto keepAlive = object->weak_from_this().lock();
        object->dispatchToSelf(event);
    }
    --reg.depth;
    // Only the outermost broadcast compacts, because an outer loop still relies on its positions
    // and count.
    if (reg.depth == 0 && reg.holes > 0) {
        std::erase(reg.entries, nullptr);
        reg.holes = 0;
        for (std::size_t i = 0; i < reg.entries.size(); ++i)
            reg.entries[i]->broadcastIndex_[slot] = std::int32_t(i);
    }
}

DisplayObject* DisplayObject::root() {
    DisplayObject* object = this;
    // Stops just below the stage; off the stage, where stage_ is null, it climbs to the topmost
    // ancestor.
    while (object->parent_ && object->parent_ != static_cast<DisplayObject*>(object->stage_))
        object = object->parent_;
    return object;
}

void DisplayObject::setRotation(double degrees) {
    if (std::isfinite(degrees))
        rotation_ = normaliseDegrees(degrees);
}

Matrix DisplayObject::matrix() const {
    if (rotation_ == 0.0 && skew_ == 0.0)
        return {scaleX_, 0.0, 0.0, scaleY_, x_, y_};
    const double r = rotation_ * degToRad;
    // Skew turns only the y axis, on top of the rotation, so the x axis lies at r and the y axis
    // at k.
    const double k = (rotation_ + skew_) * degToRad;
    return {
        scaleX_ * std::cos(r), scaleX_ * std::sin(r), -scaleY_ * std::sin(k), scaleY_ * std::cos(k), x_, y_};
}

void DisplayObject::setMatrix(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::hypot(m.a, m.b);
    scaleY_ = std::hypot(m.c, m.d);
    const double skewY = scaleX_ == 0.0 ? 0.0 : std::atan2(m.b, m.a);
    // An axis of zero length has no angle: a flat x axis counts as rotation 0, and a flat y axis
    // follows the x axis, which leaves the skew at 0.
    const double skewX = scaleY_ == 0.0 ? skewY : std::atan2(-m.c, m.d);
    rotation_ = normaliseDegrees(skewY / degToRad);
    skew_ = normaliseDegrees((skewX - skewY) / degToRad);
    // A plain mirror decomposes to a half turn plus a half-turn skew; report it as the negative
    // horizontal scale it was authored with.
    if (std::abs(std::abs(skew_) - 180.0) < 1e-9) {
        // For a = -1, d = 1 the angles come out as rotation 180 and skew -180; this turns them
        // into scaleX -1 and rotation 0, which builds the same matrix.
        skew_ = 0.0;
        scaleX_ = -scaleX_;
        rotation_ = normaliseDegrees(rotation_ + 180.0);
    }
}

Matrix DisplayObject::concatenatedMatrix() const {
    // Starts with the object's own matrix and appends each parent's outwards, so the result maps
    // local points to global ones.
    Matrix m = matrix();
    for (const DisplayObject* p = parent_; p; p = p->parent_)
        m.concat(p->matrix());
    return m;
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return concatenatedMatrix().transformPoint(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    return concatenatedMatrix().inverted().transformPoint(global);
}

std::optional<Rectangle> DisplayObject::subtreeBounds(const Matrix& toTarget) const {
    auto content = contentBounds();
    if (!content)
        return std::nullopt;
    return toTarget.transformRect(*content);
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    Matrix toTarget;
    if (targetSpace != this) {
        // Goes through global space, so the target need not be an ancestor; a null target leaves
        // the box in global space.
        toTarget = concatenatedMatrix();
        if (targetSpace)
            toTarget.concat(targetSpace->concatenatedMatrix().inverted());
    }
    if (auto bounds = subtreeBounds(toTarget))
        return *bounds;
    // With no content there is still a position to report: an empty box at the object's own
    // origin.
    const Point origin = toTarget.transformPoint({0, 0});
    return {origin.x, origin.y, 0, 0};
}

double DisplayObject::width() const {
    auto bounds = subtreeBounds(matrix());
    return bounds ? bounds->width : 0.0;
}

double DisplayObject::height() const {
    auto bounds = subtreeBounds(matrix());
    return bounds ? bounds->height : 0.0;
}

// The parent-space size of the local bounds box is |a| w + |c| h wide and |b| w + |d| h high,
// linear in the size of each scale; the preferred axis is solved first, the other when the
// preferred one cannot reach (turned a quarter).
void DisplayObject::setWidth(double value) {
    auto local = subtreeBounds(Matrix{});
    if (!local || !std::isfinite(value))
        return;
    // Worked example for a 100 x 50 box and a width of 200: unrotated, fromX is 100 and scaleX
    // becomes 2. At 90 degrees fromX all but vanishes, fromY is 50, and scaleY becomes 4 instead.
    const double cosR = std::abs(std::cos(rotation_ * degToRad));
    const double sinK = std::abs(std::sin((rotation_ + skew_) * degToRad));
    const double fromX = cosR * local->width;
    const double fromY = sinK * local->height;
    constexpr double eps = 1e-12;
    if (fromX > eps) {
        // What the other axis already adds is subtracted first. If that alone exceeds the
        // requested width, the scale stops at 0; copysign keeps a mirrored object mirrored.
        const double s = std::max(0.0, (value - std::abs(scaleY_) * fromY) / fromX);
        scaleX_ = std::copysign(s, scaleX_);
    } else if (fromY > eps) {
        const double s = std::max(0.0, (value - std::abs(scaleX_) * fromX) / fromY);
        scaleY_ = std::copysign(s, scaleY_);
    }
}

void DisplayObject::setHeight(double value) {
    auto local = subtreeBounds(Matrix{});
    if (!local || !std::isfinite(value))
        return;
    const double sinR = std::abs(std::sin(rotation_ * degToRad));
    const double cosK = std::abs(std::cos((rotation_ + skew_) * degToRad));
    const double fromX = sinR * local->width;
    const double fromY = cosK * local->height;
    constexpr double eps = 1e-12;
    // Mirror image of setWidth: here scaleY is preferred, and scaleX steps in when the y axis adds
    // no height.
    if (fromY > eps) {
        const double s = std::max(0.0, (value - std::abs(scaleX_) * fromX) / fromY);
        scaleY_ = std::copysign(s, scaleY_);
    } else if (fromX > eps) {
        const double s = std::max(0.0, (value - std::abs(scaleY_) * fromY) / fromX);
        scaleX_ = std::copysign(s, scaleX_);
    }
}

bool DisplayObject::hitTestContent(const Point& local, bool shapeFlag) const {
    (void)shapeFlag;
    auto bounds = contentBounds();
    return bounds && bounds->contains(local);
}

bool DisplayObject::passesMask(const Point& global) const {
    return !mask_ || mask_->hitTestSubtree(global);
}

bool DisplayObject::hitTestSubtree(const Point& global) const {
    return passesMask(global) && hitTestContent(globalToLocal(global), true);
}

bool DisplayObject::hitTestPoint(double x, double y, bool shapeFlag) const {
    if (shapeFlag)
        return hitTestSubtree({x, y});
    // Without shapeFlag only the upright global box counts, so the corners around a rotated object
    // hit too, and the mask is not consulted.
    Matrix toGlobal = concatenatedMatrix();
    auto bounds = subtreeBounds(toGlobal);
    return bounds && bounds->contains(x, y);
}

PickResult DisplayObject::pick(const Point& global) {
    // An object serving as a mask is never picked itself; it only limits its owner, through
    // passesMask.
    if (!visible_ || isMask() || !passesMask(global))
        return {};
    // A hit area replaces the object's own content altogether and is tested through its own place
    // in the tree.
    const bool hit =
        hitArea_ ? hitArea_->hitTestSubtree(global) : hitTestContent(globalToLocal(global), true);
    if (!hit)
        return {};
    if (isInteractive() && mouseEnabled_)
        return {PickResult::Kind::Hit, this};
    // The point does hit, but this object takes no mouse input, so the caller gets the hit without
    // a target.
    return {PickResult::Kind::Propagate, nullptr};
}

double DisplayObject::mouseX() const {
    return globalToLocal(stage_ ? stage_->pointerPosition() : Stage::lastPointerPosition()).x;
}

double DisplayObject::mouseY() const {
    return globalToLocal(stage_ ? stage_->pointerPosition() : Stage::lastPointerPosition()).y;
}

void DisplayObject::removeFirstFilter() {
    if (!filters_.empty())
        filters_.erase(filters_.begin());
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    // An object cannot mask itself, as testing its mask would then recurse without end; such a
    // call clears the mask.
    if (mask.get() == this)
        mask = nullptr;
    if (mask_)
        mask_->maskOwner_ = nullptr;
    // One mask serves one object: taking it over releases the previous owner.
    if (mask && mask->maskOwner_ && mask->maskOwner_ != this)
        mask->maskOwner_->mask_ = nullptr;
    // The argument has kept the mask alive up to here, even if the previous owner held the only
    // other reference.
    mask_ = std::move(mask);
    if (mask_)
        mask_->maskOwner_ = this;
}

std::optional<double> DisplayObject::getProperty(std::string_view name) const {
    if (name == "x")
        return x_;
    if (name == "y")
        return y_;
    if (name == "scaleX")
        return scaleX_;
    if (name == "scaleY")
        return scaleY_;
    if (name == "rotation")
        return rotation_;
    if (name == "alpha")
        return alpha_;
    if (name == "width")
        return width();
    if (name == "height")
        return height();
    return std::nullopt;
}

// True means the name is known, not that the value was taken: setRotation, for one, ignores a
// value that is not finite. Width and height act by changing the scales.
bool DisplayObject::setProperty(std::string_view name, double value) {
    if (name == "x")
        setX(value);
    else if (name == "y")
        setY(value);
    else if (name == "scaleX")
        setScaleX(value);
    else if (name == "scaleY")
        setScaleY(value);
    else if (name == "rotation")
        setRotation(value);
    else if (name == "alpha")
        setAlpha(value);
    else if (name == "width")
        setWidth(value);
    else if (name == "height")
        setHeight(value);
    else
        return false;
    return true;
}

// Allocated on the first write; the readers below check for null instead, so merely asking for a
// property allocates nothing.
DisplayObject::Extras& DisplayObject::extras() {
    if (!extras_)
        extras_ = std::make_unique<Extras>();
    return *extras_;
}

const std::any* DisplayObject::dynamicProperty(const std::string& name) const {
    if (!extras_)
        return nullptr;
    auto it = extras_->dynamic.find(name);
    return it == extras_->dynamic.end() ? nullptr : &it->second;
}

// The pointer leads to the stored value itself, so writing through it changes the property, and
// removing the property invalidates it.
std::any* DisplayObject::dynamicProperty(const std::string& name) {
    if (!extras_)
        return nullptr;
    auto it = extras_->dynamic.find(name);
    return it == extras_->dynamic.end() ? nullptr : &it->second;
}

void DisplayObject::setDynamicProperty(const std::string& name, std::any value) {
    extras().dynamic[name] = std::move(value);
}

void DisplayObject::removeDynamicProperty(const std::string& name) {
    if (extras_)
        extras_->dynamic.erase(name);
}

std::optional<Point> DisplayObject::projectionCenter() const {
    return extras_ ? extras_->projectionCenter : std::nullopt;
}

void DisplayObject::setProjectionCenter(const Point& center) {
    extras().projectionCenter = center;
}

} // namespace rt
